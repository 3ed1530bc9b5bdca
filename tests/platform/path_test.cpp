#include <gtest/gtest.h>

#include <filesystem>

#include "platform/plat.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ResolvePath, MatchesEachComponentWithoutRegardToCase) {
  temp_dir dir;
  temp_dir::write("Data/Texts.txt", "x");
  temp_dir::write("level/haunt1.txt", "x");
  struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"DATA\\TEXTS.TXT", "Data/Texts.txt"},
      {"data\\texts.txt", "Data/Texts.txt"},
      {"data/Texts.TXT", "Data/Texts.txt"},
      {"LEVEL\\HAUNT1.TXT", "level/haunt1.txt"},
      {".\\level\\haunt1.txt", "level/haunt1.txt"},
      // Components that do not exist are kept as written, so files can be made.
      {"DATA\\new.ini", "Data/new.ini"},
      {"snd\\x.wav", "snd/x.wav"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(plat::resolve_path(c.name, out)) << c.name;
    EXPECT_EQ(out, c.path) << c.name;
  }
}

TEST(ResolvePath, PrefersTheExactSpelling) {
  temp_dir dir;
  temp_dir::write("a/FILE", "1");
  temp_dir::write("a/file", "2");
  std::string out;
  ASSERT_TRUE(plat::resolve_path("A\\file", out));
  EXPECT_EQ(out, "a/file");
  ASSERT_TRUE(plat::resolve_path("A\\File", out));
  EXPECT_EQ(out, "a/FILE");
}

TEST(ResolvePath, RefusesNamesThatLeaveTheDirectory) {
  temp_dir dir;
  for (const char* name : {"", "\\etc\\passwd", "/etc/passwd", "C:\\x.txt", "c:x", "..\\x",
                           "data\\..\\..\\x", "a/../b", "\\", "."}) {
    std::string out = "unchanged";
    EXPECT_FALSE(plat::resolve_path(name, out)) << name;
    EXPECT_TRUE(out.empty()) << name;
  }
  std::string out;
  EXPECT_FALSE(plat::resolve_path(nullptr, out));
}

}  // namespace
