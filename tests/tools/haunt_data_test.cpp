// Haunthall as mkdata writes it: every variant loads without a box, every
// picture reads through both PCX readers, every archive member reads back
// as its disk file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ko_ini.h"
#include "display/image/ko_img.h"
#include "engine/engine_error.h"
#include "engine/pcx.h"
#include "engine/world.h"
#include "game/ball.h"
#include "game/table.h"
#include "tests/support/engine_hook_recorder.h"
#include "tests/tools/haunt_env.h"
#include "tools/mkdata/pak.h"

namespace {

// Reads with the standard library and not through the game's file layer, so the comparison has an
// independent source.
std::string disk_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks the working directory and gives the names of matching files relative to it, in no fixed
// order. An empty extension matches every regular file.
std::vector<std::string> data_names(const std::string& extension) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(".")) {
    std::string name = std::filesystem::relative(e.path(), ".").generic_string();
    if (!e.is_regular_file() || !name.ends_with(extension)) continue;
    // The game's readers are given backslash names here, so a/b.pcx becomes a\b.pcx.
    std::replace(name.begin(), name.end(), '/', '\\');
    out.push_back(name);
  }
  return out;
}

// The parameter is the number of the variant, 1 to 3.
class HaunthallData : public haunt_test, public ::testing::WithParamInterface<int> {};

TEST_P(HaunthallData, LevelFileLoadsEveryElementWithoutABox) {
  load(GetParam());
  // Fatal, because the lines below index into the loaded table.
  ASSERT_TRUE(table.table_loaded);
  EXPECT_TRUE(boxes().empty()) << boxes().front();
  EXPECT_EQ(engine_close_requests(), 0);
  EXPECT_EQ(table.rail_count, 6);
  EXPECT_EQ(table.bumper_count, 2);
  EXPECT_EQ(table.pop_count, 3);
  EXPECT_EQ(table.target_count, 5);
  EXPECT_EQ(table.spinner_count, 1);
  EXPECT_EQ(table.drophole_count, 1);
  EXPECT_EQ(table.teleporter_count, 1);
  EXPECT_EQ(table.right_flipper_count, 1);
  EXPECT_EQ(table.left_flipper_count, 1);
  EXPECT_EQ(table.light_count, 10);
  EXPECT_EQ(table.delay_count, 10);
  EXPECT_EQ(table.left_flippers[0].NoFrames, 6);
  // Each of the six flipper frames needs an outline of four points.
  for (int f = 0; f < 6; ++f) EXPECT_EQ(table.left_flippers[0].outline[f].count, 4) << f;
  EXPECT_GE(table.ball_roll_animation, 0);
  for (int p = 0; p < table.pop_count; ++p) EXPECT_GE(table.pops[p].animation, 0);
  // The fixed launch point lies in the shooter lane, inside the borders and
  // above the drain, and a ball there fits beside the lane wall.
  EXPECT_GT(table.Table_x_max, 229 + table.balls[0].body.radius);
  EXPECT_GT(table.Table_z_max - 11, 341);
  // With a ball radius of 8, for example, the wall would have to lie left of x = 221.
  EXPECT_LT(table.rails[0].line.seg[0].x1 + table.balls[0].body.radius, 229);
  for (int k : {1, 2, 7, 8}) EXPECT_TRUE(level.sprites[k].defined) << k;
  EXPECT_LT(level.object_count, 998);
}

TEST_P(HaunthallData, VariantsDifferInTheirRules) {
  char a[80], b[80];
  // The next variant wraps around: 1 is compared with 2, 2 with 3 and 3 with 1, so every pair is
  // covered.
  const std::string mine = level_name(GetParam()), next = level_name(GetParam() % 3 + 1);
  ko_io_get_string("Pop_01", "Points", a, sizeof a, mine.c_str());
  ko_io_get_string("Pop_01", "Points", b, sizeof b, next.c_str());
  EXPECT_STRNE(a, b);
  ko_io_get_string("Delay_10", "Count", a, sizeof a, mine.c_str());
  ko_io_get_string("Delay_10", "Count", b, sizeof b, next.c_str());
  EXPECT_STRNE(a, b);
}

INSTANTIATE_TEST_SUITE_P(Variants, HaunthallData, ::testing::Values(1, 2, 3));

TEST_F(haunt_test, EveryPictureReadsThroughBothPcxReaders) {
  const std::vector<std::string> names = data_names(".pcx");
  // Without a lower bound, a walk that found nothing would let the loop below pass without
  // checking a picture.
  ASSERT_GT(names.size(), 150u);
  for (const std::string& name : names) {
    pcx_picture engine{};
    load_pcx(name.c_str(), 236, 10, 10, &engine);
    PCX_BITMAP image{};
    ASSERT_TRUE(ko_img_load_pcx(&image, name.c_str(), KO_IMG_LOAD_PALETTE)) << name;
    // The sizes must agree before the pixels are compared, since the row loop uses the engine's
    // width and height for both pictures.
    ASSERT_EQ(engine.width, image.w) << name;
    ASSERT_EQ(engine.height, image.h) << name;
    // Each row is located with its own picture's width, and the message names the first row that
    // differs.
    for (int y = 0; y < engine.height; ++y)
      ASSERT_EQ(0, std::memcmp(engine.pixels + y * engine.width, image.pixels + y * image.width,
                               size_t(engine.width)))
          << name << " row " << y;
    // Each reader's pixels go back through its own release function, once per picture, so the loop
    // does not pile up memory.
    free_checked(engine.pixels);
    ko_img_free(&image);
  }
}

class HaunthallArchive : public haunt_test {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so that the flag is already in place while the environment
    // is prepared.
    with_archive_ = true;
    haunt_test::SetUp();
  }
};

// Checks both directions: each member must be readable with the right bytes, and then each file on
// disk other than the archive must be found in it.
TEST_F(HaunthallArchive, EveryMemberReadsBackAsItsDiskFile) {
  const std::vector<assets::archive_member> members = mkdata::pak_members();
  ASSERT_GT(members.size(), 190u);
  for (const assets::archive_member& m : members) {
    KO_FILE* f = ko_io_fopen(m.name.c_str(), "rb");
    ASSERT_NE(f, nullptr) << m.name;
    // The same name also exists on disk, so equal bytes alone would not show that the archive was
    // used. A positive entry does.
    EXPECT_GT(f->entry, 0) << m.name << " came from the disk";
    std::string bytes(m.bytes.size(), '\0');
    // Cutting the buffer to the count actually read makes a short read fail the comparison below.
    bytes.resize(ko_io_fread(bytes.data(), 1, bytes.size(), f));
    ko_io_fclose(f);
    // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message.
    EXPECT_TRUE(bytes == m.bytes) << m.name;
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator("."))
    if (e.is_regular_file() && e.path().filename() != mkdata::PAK_FILE) {
      std::string name = std::filesystem::relative(e.path(), ".").generic_string();
      std::replace(name.begin(), name.end(), '/', '\\');
      KO_FILE* f = ko_io_fopen(name.c_str(), "rb");
      ASSERT_NE(f, nullptr) << name;
      // The size comes from the file on disk, so an archive member that is too short shows up as a
      // shorter string.
      std::string bytes(std::filesystem::file_size(e.path()), '\0');
      bytes.resize(ko_io_fread(bytes.data(), 1, bytes.size(), f));
      EXPECT_GT(f->entry, 0) << name;
      ko_io_fclose(f);
      EXPECT_TRUE(bytes == disk_bytes(e.path())) << name;
    }
}

TEST_F(HaunthallArchive, EveryVariantLoadsFromTheArchive) {
  for (int v = 1; v <= 3; ++v) {
    load(v);
    EXPECT_TRUE(table.table_loaded);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(table.target_count, 5);
    // Each variant is unloaded before the next one loads, as all three share the one global table.
    table_unload();
  }
}

}  // namespace
