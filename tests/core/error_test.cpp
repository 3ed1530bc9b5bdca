/*
 * Checks the error registry through its return values, the report variables and the boxes that the
 * headless platform records. Each test first builds a core_env, which leaves four modules
 * registered, so a module added by the test gets the next free id. ko_error_fail stores module and
 * code, and puts up a box when its last argument or errors.ko_error_always_report is set. The
 * boxes and debug lines are then read back and compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/core_hooks.h"
#include "core/ko_error.h"
#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "platform/headless/headless.h"
#include "tests/support/core_env.h"

namespace {

using plat::headless::boxes;

// A message code is an index into this list, so 0 is "first" and 1 is "second"; the null pointer
// ends it.
const char* const two_texts[] = {"first", "second", nullptr};

TEST(ErrorRegistry, CoreModulesRegisterInStartUpOrder) {
  core_env env;
  EXPECT_EQ(errors.ko_error_count, 4);
  const char* names[] = {"Error", "Linked List", "Memory", "String"};
  for (int id = 0; id < 4; ++id) EXPECT_STREQ(ko_error_module_name(id), names[id]);
  EXPECT_STREQ(ko_error_message(0, 1), "Warning!  Module name over 40 characters.  Tisk Tisk.");
  EXPECT_STREQ(ko_error_message(2, 2), "KO INTERNAL ERROR:  couldn't malloc KO_MEM_ELE");
  // Code 2 lies past the last message of module 0, and no module 99 is registered: both give a
  // null pointer.
  EXPECT_EQ(ko_error_message(0, 2), nullptr);
  EXPECT_EQ(ko_error_message(99, 0), nullptr);
}

TEST(ErrorRegistry, NamesOfFortyCharactersAreKeptLongerOnesCut) {
  core_env env;
  std::string forty(40, 'a');
  int id = ko_error_add_module(forty.c_str(), two_texts);
  EXPECT_STREQ(ko_error_module_name(id), forty.c_str());
  // No code has the value -1, so the 1 expected below must come from the registration with 41
  // characters.
  ko_error_code = -1;
  int cut = ko_error_add_module((forty + "b").c_str(), two_texts);
  EXPECT_EQ(cut, id + 1);
  EXPECT_STREQ(ko_error_module_name(cut), forty.c_str());
  EXPECT_EQ(ko_error_module, 0);
  EXPECT_EQ(ko_error_code, 1);
  EXPECT_TRUE(boxes().empty());
}

TEST(ErrorRegistry, TheHundredAndFirstRegistrationIsRefused) {
  core_env env;
  while (errors.ko_error_count < KO_ERROR_MAX_MODULES)
    ASSERT_GE(ko_error_add_module("m", two_texts), 0);
  EXPECT_EQ(ko_error_add_module("one too many", two_texts), -1);
  EXPECT_EQ(ko_error_code, 0);
  EXPECT_EQ(errors.ko_error_count, KO_ERROR_MAX_MODULES);
}

TEST(ErrorRegistry, ReportsShowOnlyUnderASwitchAndEmptyTheDetail) {
  core_env env;
  int id = ko_error_add_module("Mine", two_texts);
  ko_error_set_detail("%s", "data\\x.txt");
  // Without a switch no box appears and the detail is kept: the next report still shows it. That
  // shown report empties it, so the third one ends after its message.
  ko_error_fail(id, 1, 0);
  EXPECT_TRUE(boxes().empty());
  ko_error_fail(id, 1, 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "In module Mine \n\n second\n\ndata\\x.txt");
  EXPECT_EQ(boxes()[0].caption, "Alert");
  EXPECT_EQ(boxes()[0].flags, 0x30u);
  ko_error_fail(id, 0, 1);
  EXPECT_EQ(boxes()[1].text, "In module Mine \n\n first\n\n");
  errors.ko_error_always_report = 1;
  ko_error_fail(id, 0, 0);
  errors.ko_error_always_report = 0;
  EXPECT_EQ(boxes().size(), 3u);
}

TEST(ErrorRegistry, ALongDetailIsCutToTheReportsRoom) {
  core_env env;
  int id = ko_error_add_module("Mine", two_texts);
  std::string long_detail(600, 'x');
  ko_error_set_detail("%s", long_detail.c_str());
  // Two cuts follow each other. The detail keeps 255 of the 600 characters; the whole report is
  // held to 255 as well, and its heading and message take 25, which leaves room for 230.
  EXPECT_EQ(std::string(ko_error_detail).size(), 255u);
  ko_error_fail(id, 0, 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text.size(), 255u);
  EXPECT_EQ(ko_error_detail[0], '\0');
}

TEST(ErrorRegistry, AlertsGoToTheInstalledBoxAndThenBackToThePlatformsBox) {
  core_env env;
  // Static, because a lambda that becomes a plain function pointer can't capture a local variable.
  static std::vector<std::string> shown;
  shown.clear();
  core_set_hooks({[](const char* text, const char* caption, uint32_t) -> int32_t {
    shown.push_back(std::string(caption) + "|" + text);
    return 1;
  }});
  ko_error_alert("one");
  core_set_hooks({});
  ko_error_alert("two");
  EXPECT_EQ(shown, std::vector<std::string>{"Alert|one"});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "two");
}

// The timer thread allocates through the music engine while the main thread
// fails elsewhere: each thread keeps its own report, and only the main thread
// shows boxes; the other one's reports go to the debug output.
TEST(ErrorRegistry, EachThreadKeepsItsReportAndOnlyTheMainThreadShowsBoxes) {
  core_env env;
  env.mem_setup.report = 1;
  KO_IO_SETUP io_setup{1, nullptr, nullptr};
  ko_io_init(&io_setup);
  plat::headless::debug_lines().clear();
  constexpr int ROUNDS = 300;
  std::thread other([] {
    for (int i = 0; i < ROUNDS; ++i) {
      void* foreign = std::malloc(8);
      // The allocator only warns about a block it did not hand out and leaves it allocated, so
      // std::free has to release it afterwards.
      ko_mem_free(foreign);  // always alerts
      std::free(foreign);
      ko_mem_free(nullptr);  // "Memory" code 0, under the switch
      EXPECT_EQ(ko_error_code, 0);
    }
  });
  for (int i = 0; i < ROUNDS; ++i) {
    EXPECT_EQ(ko_io_fopen("no such file", "rb"), nullptr);
    EXPECT_EQ(ko_error_module, ko_io_module_id());
    EXPECT_EQ(ko_error_code, KO_IO_ERR_OPEN);
  }
  // Joining first means that no thread is still adding debug lines when they are read.
  other.join();
  ko_io_deinit();

  ASSERT_EQ(boxes().size(), size_t(ROUNDS));
  for (const auto& box : boxes())
    EXPECT_EQ(box.text, "In module File I/O \n\n Could not open file\n\nno such file");
  const auto& lines = plat::headless::debug_lines();
  // Each round of the other thread writes two lines, the foreign block and then the null pointer,
  // so 300 rounds give 600 lines in strict alternation.
  ASSERT_EQ(lines.size(), size_t(2 * ROUNDS));
  for (size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i], "Alert: Warning, did not add with ko_malloc()\n");
    EXPECT_EQ(lines[i + 1], "Alert: In module Memory \n\n Tried to free a NULL pointer!\n\n\n");
  }
}

}  // namespace
