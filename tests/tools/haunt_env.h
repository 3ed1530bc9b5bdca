// The installation tree that the build has mkdata write (HAUNT_TREE); each
// test works in it, reading only, with the core modules started, the game's
// state at its start with the recording hooks, and the play harness to run
// the game step; it leaves no table loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ko_core.h"
#include "tests/support/play_harness.h"

class haunt_test : public ::testing::Test, public play_harness {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  haunt_test() : play_harness(false) {}
  void SetUp() override;
  void TearDown() override;

  // Loads level\haunt<variant>.txt, optionally with the archive in use.
  void load(int variant);
  static std::vector<std::string> boxes();
  static std::string level_name(int variant) { return "level\\haunt" + std::to_string(variant) + ".txt"; }

  static std::string tree_;
  char archive_name_[55] = "";
  bool with_archive_ = false;

 private:
  KO_CORE_SETUP core_setup_;
  std::string old_dir_;
};
