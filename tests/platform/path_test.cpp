/*
 * Checks how plat::resolve_path turns a name in any letter case, with either kind of slash, into
 * the path as it is spelled on disk. Each test makes a temp_dir first and then writes small files
 * by relative path, so the same relative names can be looked up. The later tests change the
 * folders, or the current directory, between two lookups of one name, because the lookup remembers
 * listings and must not answer from an outdated one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
  // No entry is spelled File, so both files match equally well. The expected answer settles the
  // tie on FILE, which comes before file in byte order.
  ASSERT_TRUE(plat::resolve_path("A\\File", out));
  EXPECT_EQ(out, "a/FILE");
}

TEST(ResolvePath, RefusesNamesThatLeaveTheDirectory) {
  temp_dir dir;
  for (const char* name : {"", "\\etc\\passwd", "/etc/passwd", "C:\\x.txt", "c:x", "..\\x",
                           "data\\..\\..\\x", "a/../b", "\\", "."}) {
    // Starts with text in it, so the check below proves that a refusal clears the string.
    std::string out = "unchanged";
    EXPECT_FALSE(plat::resolve_path(name, out)) << name;
    EXPECT_TRUE(out.empty()) << name;
  }
  std::string out;
  EXPECT_FALSE(plat::resolve_path(nullptr, out));
}

// Drops the success flag: a refused name shows up as an empty string.
std::string resolved(const char* name) {
  std::string out;
  plat::resolve_path(name, out);
  return out;
}

// The folder must already exist, because fopen makes files but not folders.
void create(const char* name) { std::fclose(std::fopen(resolved(name).c_str(), "wb")); }

// The lookup keeps what it learns of the folders; each change, through the
// program or by another one, shows in the very next lookup.
TEST(ResolvePath, SeesEveryChangeToTheFolders) {
  temp_dir dir;
  temp_dir::write("Dir/One.txt", "1");
  temp_dir::write("Dir/Sub/x.txt", "1");
  // The steps share one tree and depend on their order: Two.txt is made early and removed later,
  // after which dir\two.txt keeps its own spelling behind the real folder name, giving
  // Dir/two.txt.
  struct {
    const char* what;
    void (*change)();
    const char* name;
    const char* path;
  } steps[] = {
      {"nothing", [] {}, "dir\\one.txt", "Dir/One.txt"},
      {"created by another program", [] { temp_dir::write("Dir/Two.txt", "2"); }, "DIR\\TWO.TXT",
       "Dir/Two.txt"},
      {"a folder created by another program", [] { temp_dir::write("Dir/New/y.txt", "3"); },
       "dir\\new\\Y.TXT", "Dir/New/y.txt"},
      {"created through the program", [] { create("dir\\three.txt"); }, "DIR\\THREE.TXT",
       "Dir/three.txt"},
      {"the exact spelling added", [] { temp_dir::write("Dir/ONE.TXT", "4"); }, "dir\\ONE.TXT",
       "Dir/ONE.TXT"},
      {"removed through the program", [] { plat::remove_path("Dir/Two.txt"); }, "dir\\two.txt",
       "Dir/two.txt"},
      {"renamed through the program", [] { plat::rename_path("Dir/three.txt", "Dir/Three.txt"); },
       "dir\\three.txt", "Dir/Three.txt"},
      {"a folder renamed through the program", [] { plat::rename_path("Dir/Sub", "Dir/Other"); },
       "dir\\SUB\\x.txt", "Dir/SUB/x.txt"},
      {"the renamed folder", [] {}, "dir\\other\\X.TXT", "Dir/Other/x.txt"},
      {"removed by another program", [] { std::filesystem::remove("Dir/ONE.TXT"); }, "DIR\\one.txt",
       "Dir/One.txt"},
      {"renamed by another program", [] { std::filesystem::rename("Dir/New", "Dir/Old"); },
       "dir\\new\\y.txt", "Dir/new/y.txt"},
  };
  for (const auto& step : steps) {
    resolved(step.name);  // what there was before is known
    step.change();
    EXPECT_EQ(resolved(step.name), step.path) << step.what;
  }
}

TEST(ResolvePath, FollowsTheCurrentDirectory) {
  temp_dir one;
  temp_dir::write("Data/a.txt", "1");
  EXPECT_EQ(resolved("Data\\a.txt"), "Data/a.txt");
  // Made while the first directory still exists, so the same relative name now means another
  // folder, and a listing remembered for Data must not be used again.
  temp_dir two;
  temp_dir::write("Data/A.TXT", "2");
  EXPECT_EQ(resolved("Data\\a.txt"), "Data/A.TXT");
}

}  // namespace
