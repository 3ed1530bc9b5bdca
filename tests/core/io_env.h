// A scratch directory with the core modules and the file layer started the
// way the program starts them (every report switch off). Files and the
// archive are written first, then start() initialises the file layer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/ko_io.h"
#include "tests/support/core_env.h"
#include "tests/support/temp_dir.h"
#include "tools/assets/archive_writer.h"

struct io_env {
  temp_dir dir;
  core_env core;
  char archive_name[55] = "TABLEPAK.DAT";
  char settings_name[55] = "";
  KO_IO_SETUP setup{0, archive_name, settings_name};
  bool started = false;

  ~io_env() { stop(); }

  int start() {
    started = true;
    return ko_io_init(&setup);
  }
  int start_without_archive() {
    setup.archive_name = nullptr;
    return start();
  }
  // Shuts the file layer down; the allocator's total is then back at the
  // block list's 20 bytes when nothing leaked.
  void stop() {
    if (started) ko_io_deinit();
    started = false;
  }

  static void archive(const std::vector<assets::archive_member>& members, uint8_t table_key = 0x37) {
    ASSERT_TRUE(assets::write_archive("TABLEPAK.DAT", members, table_key));
  }

  // The names in the scratch directory.
  static std::set<std::string> listing() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
};

// Reads count bytes (or what is there) with ko_io_fread.
inline std::string read_bytes(KO_FILE* file, size_t count) {
  std::string out(count, '\0');
  out.resize(ko_io_fread(out.data(), 1, count, file));
  return out;
}
