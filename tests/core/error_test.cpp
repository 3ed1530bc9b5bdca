#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_hooks.h"
#include "core/ko_error.h"
#include "platform/headless/headless.h"
#include "tests/support/core_env.h"

namespace {

using plat::headless::boxes;

const char* const two_texts[] = {"first", "second", nullptr};

TEST(ErrorRegistry, CoreModulesRegisterInStartUpOrder) {
  core_env env;
  EXPECT_EQ(ko_error_count, 4);
  const char* names[] = {"Error", "Linked List", "Memory", "String"};
  for (int id = 0; id < 4; ++id) EXPECT_STREQ(ko_error_module_name(id), names[id]);
  EXPECT_STREQ(ko_error_message(0, 1), "Warning!  Module name over 40 characters.  Tisk Tisk.");
  EXPECT_STREQ(ko_error_message(2, 2), "KO INTERNAL ERROR:  couldn't malloc KO_MEM_ELE");
  EXPECT_EQ(ko_error_message(0, 2), nullptr);
  EXPECT_EQ(ko_error_message(99, 0), nullptr);
}

TEST(ErrorRegistry, NamesOfFortyCharactersAreKeptLongerOnesCut) {
  core_env env;
  std::string forty(40, 'a');
  int id = ko_error_add_module(forty.c_str(), two_texts);
  EXPECT_STREQ(ko_error_module_name(id), forty.c_str());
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
  while (ko_error_count < KO_ERROR_MAX_MODULES)
    ASSERT_GE(ko_error_add_module("m", two_texts), 0);
  EXPECT_EQ(ko_error_add_module("one too many", two_texts), -1);
  EXPECT_EQ(ko_error_code, 0);
  EXPECT_EQ(ko_error_count, KO_ERROR_MAX_MODULES);
}

TEST(ErrorRegistry, ReportsShowOnlyUnderASwitchAndEmptyTheDetail) {
  core_env env;
  int id = ko_error_add_module("Mine", two_texts);
  ko_error_set_detail("%s", "data\\x.txt");
  ko_error_fail(id, 1, 0);
  EXPECT_TRUE(boxes().empty());
  ko_error_fail(id, 1, 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "In module Mine \n\n second\n\ndata\\x.txt");
  EXPECT_EQ(boxes()[0].caption, "Alert");
  EXPECT_EQ(boxes()[0].flags, 0x30u);
  ko_error_fail(id, 0, 1);
  EXPECT_EQ(boxes()[1].text, "In module Mine \n\n first\n\n");
  ko_error_always_report = 1;
  ko_error_fail(id, 0, 0);
  ko_error_always_report = 0;
  EXPECT_EQ(boxes().size(), 3u);
}

TEST(ErrorRegistry, ALongDetailIsCutToTheReportsRoom) {
  core_env env;
  int id = ko_error_add_module("Mine", two_texts);
  std::string long_detail(600, 'x');
  ko_error_set_detail("%s", long_detail.c_str());
  EXPECT_EQ(std::string(ko_error_detail).size(), 255u);
  ko_error_fail(id, 0, 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text.size(), 255u);
  EXPECT_EQ(ko_error_detail[0], '\0');
}

TEST(ErrorRegistry, AlertsGoToTheInstalledBoxAndThenBackToThePlatformsBox) {
  core_env env;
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

}  // namespace
