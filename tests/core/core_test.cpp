// Start-up and shutdown of the core modules as one sequence: the order the
// modules come up in, what a failing module reports, and what the shutdown
// puts right before the allocator checks its totals.
#include "core/ko_core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/core_hooks.h"
#include "core/core_state.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_dir.h"
#include "tools/assets/archive_writer.h"

namespace {

std::vector<std::string> registered_modules() {
  std::vector<std::string> names;
  for (int32_t id = 0; ko_error_module_name(id); ++id) names.push_back(ko_error_module_name(id));
  return names;
}

TEST(CoreStart, ModulesComeUpInTheProgramsOrder) {
  temp_dir dir;
  KO_CORE_SETUP setup;
  ASSERT_EQ(ko_core_start(&setup), KO_CORE_OK);
  EXPECT_EQ(registered_modules(),
            (std::vector<std::string>{"Error", "Linked List", "Memory", "String", "File I/O"}));
  EXPECT_EQ(ko_core_stop(), KO_CORE_OK);

  KO_CORE_SETUP without_files;
  without_files.files = false;
  ASSERT_EQ(ko_core_start(&without_files), KO_CORE_OK);
  EXPECT_EQ(registered_modules(), (std::vector<std::string>{"Error", "Linked List", "Memory", "String"}));
  EXPECT_EQ(ko_core_stop(), KO_CORE_OK);
}

TEST(CoreStart, ArchiveNameReachesTheFileLayer) {
  temp_dir dir;
  ASSERT_TRUE(assets::write_archive("TABLEPAK.DAT", {{"data\\a.txt", "", "inside"}}, 0x37));
  char archive[55] = "TABLEPAK.DAT";
  char settings[55] = "SETUP.INI";
  KO_CORE_SETUP setup;
  setup.io.archive_name = archive;
  setup.io.settings_name = settings;
  ASSERT_EQ(ko_core_start(&setup), KO_CORE_OK);
  KO_FILE* member = ko_io_fopen("data\\a.txt", "rb");
  EXPECT_NE(member, nullptr);
  if (member) ko_io_fclose(member);
  EXPECT_EQ(std::string(ko_io_get_ini_path()), std::string(ko_io_startup_dir()) + "SETUP.INI");
  EXPECT_EQ(ko_core_stop(), KO_CORE_OK);
}

TEST(CoreStart, MissingArchiveNamesTheFileLayerAndTheDiskStillServes) {
  temp_dir dir;
  temp_dir::write("data/a.txt", "on disk");
  plat::headless::reset_boxes();
  char archive[55] = "TABLEPAK.DAT";
  KO_CORE_SETUP setup;
  setup.io.archive_name = archive;
  EXPECT_EQ(ko_core_start(&setup), KO_CORE_FILES);
  EXPECT_EQ(plat::headless::boxes().size(), 1u);
  KO_FILE* file = ko_io_fopen("data\\a.txt", "rb");
  EXPECT_NE(file, nullptr);
  if (file) ko_io_fclose(file);
  EXPECT_EQ(ko_core_stop(), KO_CORE_OK);
}

TEST(CoreStop, ClosesFilesLeftOpenBeforeTheAllocatorCounts) {
  temp_dir dir;
  temp_dir::write("a.txt", "x");
  KO_CORE_SETUP setup;
  ASSERT_EQ(ko_core_start(&setup), KO_CORE_OK);
  ASSERT_NE(ko_io_fopen("a.txt", "rb"), nullptr);
  EXPECT_EQ(ko_core_stop(), KO_CORE_OK);
}

void* leaked_block = nullptr;

TEST(CoreStop, BlockLeftAllocatedFailsTheAllocatorUnlessFreedBeforeIt) {
  temp_dir dir;
  KO_CORE_SETUP setup;
  ASSERT_EQ(ko_core_start(&setup), KO_CORE_OK);
  void* block = ko_mem_malloc(16);
  EXPECT_EQ(ko_core_stop(), KO_CORE_MEMORY);
  std::free(block);  // the allocator leaves blocks where their owners left them

  ASSERT_EQ(ko_core_start(&setup), KO_CORE_OK);
  leaked_block = ko_mem_malloc(16);
  EXPECT_EQ(ko_core_stop([] { ko_mem_free(leaked_block); }), KO_CORE_OK);
}

int32_t no_box(const char*, const char*, uint32_t) { return 0; }

// After a run the registry keeps its modules, the switches stay set, the
// hooks stay installed and the file layer keeps its start-up record: the
// reset puts all of it back, and the calling thread's pending report too.
TEST(CoreReset, PutsBackWhatAStoppedCoreKeeps) {
  temp_dir dir;
  KO_CORE_SETUP setup;
  ASSERT_EQ(ko_core_start(&setup), KO_CORE_OK);
  errors.ko_error_always_report = 1;
  core_set_hooks({no_box});
  ko_error_fail(ko_io_module_id(), KO_IO_ERR_OPEN, 0);
  ko_error_set_detail("%s", "left");
  ASSERT_EQ(ko_core_stop(), KO_CORE_OK);
  ASSERT_GT(errors.ko_error_count, 0);

  core_reset_state();
  EXPECT_EQ(errors.ko_error_always_report, 0);
  EXPECT_EQ(errors.ko_error_count, 0);
  EXPECT_EQ(ko_error_module_name(0), nullptr);
  EXPECT_EQ(ko_error_module, 0);
  EXPECT_EQ(ko_error_code, 0);
  EXPECT_STREQ(ko_error_detail, "");
  EXPECT_EQ(ko_io_module_id(), -1);
  EXPECT_STREQ(ko_io_startup_dir(), "");
  plat::headless::reset_boxes();
  ko_error_alert("to the platform");  // the default box again
  EXPECT_EQ(plat::headless::boxes().size(), 1u);
}

}  // namespace
