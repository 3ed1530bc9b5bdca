/*
 * Moves into the data tree, starts the core and a recorded game with a fixed random seed before
 * each test, and tears down in the opposite direction, so relative paths still resolve while the
 * table and the core are live.
 */
#include "tests/tools/haunt_env.h"

#include <unistd.h>

#include <filesystem>

#include "engine/engine_state.h"
#include "game/game_state.h"
#include "game/table.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/support/engine_hook_recorder.h"
#include "tests/support/game_hook_recorder.h"

std::string haunt_test::tree_;

void haunt_test::SetUpTestSuite() {
  tree_ = HAUNT_TREE;
  ASSERT_TRUE(std::filesystem::exists(tree_ + "/TABLEPAK.DAT")) << tree_;
}

void haunt_test::TearDownTestSuite() {}

void haunt_test::SetUp() {
  old_dir_ = std::filesystem::current_path();
  std::filesystem::current_path(tree_);
  // A derived test has to set with_archive_ before this runs, because the name is handed over when
  // the core starts.
  if (with_archive_) {
    std::snprintf(archive_name_, sizeof archive_name_, "TABLEPAK.DAT");
    core_setup_.io.archive_name = archive_name_;
  }
  ko_core_start(&core_setup_);
  start_recorded_game();
  plat::srand(7);
}

void haunt_test::TearDown() {
  table_unload();
  install_game_hook_recorder();
  ko_core_stop();
  std::filesystem::current_path(old_dir_);
}

void haunt_test::load(int variant) {
  const std::string name = level_name(variant);
  // The last column and row, not the size: 319 and 199 mean 320 x 200.
  table_load(name.c_str(), 319, 199);
}

std::vector<std::string> haunt_test::boxes() {
  std::vector<std::string> out;
  for (const auto& b : plat::headless::boxes()) out.push_back(b.caption + "|" + b.text);
  return out;
}
