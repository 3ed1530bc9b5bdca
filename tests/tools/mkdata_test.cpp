// The mkdata program itself, run into a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/tools/files.h"

namespace {

TEST(MkdataProgram, WritesTheInstallationTreeIntoTheFolderGiven) {
  temp_dir dir;
  std::string out;
  ASSERT_EQ(testfiles::run(std::string(MKDATA_PROGRAM) + " tree/data", out), 0) << out;
  // The program adds its own data folder below the one given, which is why the palette is expected
  // at tree/data/data/palette.pcx.
  for (const char* f : {"snd/flipper.wav", "snd/menu.wav", "snd/ball_hit.wav", "music/haunt.s3m",
                        "data/palette.pcx", "data/transp.tab", "data/font.dat"})
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path("tree/data") / f)) << f;
  EXPECT_EQ(std::filesystem::file_size("tree/data/data/font.dat"), 1568u);
}

TEST(MkdataProgram, RefusesExtraArguments) {
  temp_dir dir;
  std::string out;
  EXPECT_NE(testfiles::run(std::string(MKDATA_PROGRAM) + " a b", out), 0);
  EXPECT_NE(out.find("usage"), std::string::npos) << out;
  // One folder argument is accepted, so with two the first could still be taken as the target; its
  // absence shows that nothing was created there.
  EXPECT_FALSE(std::filesystem::exists("a"));
}

}  // namespace
