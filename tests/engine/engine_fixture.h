// A scratch directory with the core modules started, fixtures written through
// the asset writers, and the engine's level released afterwards. Tests that
// end the process run as death tests; the exit hook prints every box shown,
// so the parent can match the message.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ko_core.h"
#include "engine/background.h"
#include "engine/engine_error.h"
#include "engine/engine_state.h"
#include "engine/internal/transp_state.h"
#include "engine/map.h"
#include "engine/transp.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/support/engine_hook_recorder.h"
#include "tests/support/temp_dir.h"
#include "tools/assets/archive_writer.h"
#include "tools/assets/bytes.h"
#include "tools/assets/def_text.h"
#include "tools/assets/engine_pcx.h"
#include "tools/assets/map_file.h"
#include "tools/assets/transp_tab.h"

inline void print_boxes_and_exit(int code) {
  for (const auto& box : plat::headless::boxes()) std::fprintf(stderr, "[box] %s\n", box.text.c_str());
  std::fflush(stderr);
  std::_Exit(code);
}

class engine_test : public testing::Test {
 protected:
  void SetUp() override {
    ko_core_start(&core_setup_);
    plat::headless::reset();
    plat::headless::set_exit_hook(print_boxes_and_exit);
    engine_reset_state();
    install_engine_hook_recorder();
  }
  void TearDown() override {
    if (level.tiles) free_level();
    if (transp.transp_count) free_transparency_tables();
    ko_core_stop();
    plat::headless::set_exit_hook(nullptr);
  }

  // Box texts shown so far.
  static std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& box : plat::headless::boxes()) out.push_back(box.text);
    return out;
  }

  static void write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(assets::write_file(name, bytes)) << name;
  }

  // A picture of one colour, or of the given pixels.
  static void write_picture(const std::string& name, int32_t width, int32_t height, uint8_t colour) {
    assets::engine_pcx_picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, colour);
    write(name, assets::engine_pcx_bytes(p));
  }

  // Starts the file layer again over an archive of these members: their
  // names are then found there first.
  static void use_archive(const std::vector<assets::archive_member>& members) {
    ko_io_deinit();
    static char archive[55] = "pak.dat";  // the file layer keeps the set-up record
    static KO_IO_SETUP with_archive{0, archive, nullptr};
    ASSERT_TRUE(assets::write_archive("pak.dat", members, 0x33));
    ASSERT_EQ(ko_io_init(&with_archive), 1);
  }

  // Atlas settings first, as a definition file must give them.
  static assets::def_text atlas_header() {
    assets::def_text d;
    d.setting('d', 32).setting('e', 32).setting('f', 256);
    return d;
  }

  temp_dir dir_;

 private:
  KO_CORE_SETUP core_setup_;
};
