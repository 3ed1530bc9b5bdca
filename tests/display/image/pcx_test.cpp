/*
 * Saves images as PCX files and loads them back, and loads files assembled byte by byte with
 * pcx_file, comparing sizes, pixels and palettes. The saving tests also look at the encoded bytes
 * and at what remains on disk after a refusal or a failed write. The loading tests pin down how
 * odd, truncated and oversized files are read. Tests that touch files create a temp_dir first and
 * then use bare names. Each loaded record has to be freed, because the fixture compares the
 * allocated total at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "display/image/image_hooks.h"
#include "display/image/ko_img.h"
#include "tests/display/image/image_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using ImageCreate = image_test;
using PcxLoad = image_test;
using PcxRoundTrip = image_test;
using PcxSave = image_test;

// Every value, runs of every length, and values of 0xC0 and above alone.
uint8_t mixed(int x, int y) {
  const int band = (x / 7 + y) % 4;
  // A byte of 0xC0 or above reads as a run count, so such a colour needs a count byte even when it
  // stands alone. In row 0 the first seven pixels are 0xC0 to 0xC6, each a run of one.
  if (band == 0) return uint8_t(0xC0 + (x + y) % 64);
  if (band == 1) return uint8_t(x * 31 + y * 17);
  if (band == 2) return 0xFF;
  return uint8_t(y);
}

std::vector<uint8_t> body(const std::string& file) {
  // Strips the 128-byte header and the last 769 bytes, which are the marker and the 768-byte
  // palette.
  return std::vector<uint8_t>(file.begin() + 128, file.end() - 769);
}

TEST_F(PcxRoundTrip, KeepsPixelsAndPaletteAtManySizes) {
  temp_dir dir;
  const std::vector<uint8_t> pal = ramp_palette();
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {1, 5}, {2, 3}, {63, 4}, {64, 3}, {65, 2}, {127, 3}, {128, 2}, {200, 7}};
  for (const auto& sz : sizes) {
    test_image src(sz.w, sz.h, mixed);
    KO_PALETTE own;
    std::memcpy(own.rgb, pal.data(), 768);
    src.img.palette = &own;
    ASSERT_EQ(ko_img_save_pcx(&src.img, "pic.pcx", nullptr), 1) << sz.w;
    PCX_BITMAP back{};
    ASSERT_EQ(ko_img_load_pcx(&back, "pic.pcx", KO_IMG_LOAD_PALETTE), 1) << sz.w;
    EXPECT_EQ(back.width, sz.w);
    EXPECT_EQ(back.height, sz.h);
    EXPECT_EQ(back.w, sz.w);
    EXPECT_EQ(back.h, sz.h);
    EXPECT_EQ(back.x, 0);
    // The loaded record owns its palette, so ko_img_free has to give back both blocks for the
    // fixture's total to match.
    EXPECT_EQ(back.palette_owned, 1);
    EXPECT_EQ(0, std::memcmp(back.pixels, src.img.pixels, size_t(sz.w * sz.h))) << sz.w;
    EXPECT_EQ(0, std::memcmp(back.palette->rgb, pal.data(), 768));
    ko_img_free(&back);
    // The palette is a local that is destroyed before src, so the pointer is dropped before the
    // image's destructor runs.
    src.img.palette = nullptr;
  }
}

TEST_F(PcxSave, WritesTheHeaderAndEncodesEachRowAlone) {
  temp_dir dir;
  test_image src(100, 3);
  std::memset(&src.at(0, 0), 9, 100);  // row 0: 100 equal pixels
  src.at(0, 1) = 200;                  // row 1: 200 alone, then 7, 7, then zeros
  src.at(1, 1) = 7;
  src.at(2, 1) = 7;
  ASSERT_EQ(ko_img_save_pcx(&src.img, "p.pcx", nullptr), 1);
  const std::string f = temp_dir::read("p.pcx");
  // Sizes are stored low byte first as last coordinates, so 100 x 3 gives Xmax 99 and Ymax 2. The
  // two values after them hold the full width and height.
  const uint8_t expect_header[] = {10, 5, 1, 8, 0, 0, 0, 0, 99, 0, 2, 0, 100, 0, 3, 0};
  EXPECT_EQ(0, std::memcmp(f.data(), expect_header, sizeof expect_header));
  EXPECT_EQ(uint8_t(f[65]), 1);
  EXPECT_EQ(uint8_t(f[66]), 100);
  EXPECT_EQ(uint8_t(f[68]), 1);
  for (int i = 16; i < 64; ++i) EXPECT_EQ(f[i], 0) << i;
  for (int i = 70; i < 128; ++i) EXPECT_EQ(f[i], 0) << i;
  // A count holds six bits, so the longest run is 63 and 100 equal pixels become 63 + 37. In row
  // 1, 200 is above 0xC0 and takes a count of one, and the 97 zeros left become 63 + 34. Row 2
  // begins a new run although row 1 also ended in zeros.
  const std::vector<uint8_t> expect = {
      0xC0 + 63, 9, 0xC0 + 37, 9,                           // row 0
      0xC1, 200, 0xC2, 7, 0xC0 + 63, 0, 0xC0 + 34, 0,       // row 1
      0xC0 + 63, 0, 0xC0 + 37, 0};                          // row 2
  EXPECT_EQ(body(f), expect);
  EXPECT_EQ(uint8_t(f[f.size() - 769]), 12);
}

TEST_F(PcxSave, CutsTheRectangleToTheImage) {
  temp_dir dir;
  test_image src(100, 100, mixed);
  // The cut leaves columns and rows 0 to 19, as -10 + 30 = 20, and the saved picture begins at
  // source (0, 0).
  const KO_RECT corner{-10, -10, 30, 30};
  ASSERT_EQ(ko_img_save_pcx(&src.img, "c.pcx", &corner), 1);
  PCX_BITMAP back{};
  ASSERT_EQ(ko_img_load_pcx(&back, "c.pcx", 0), 1);
  ASSERT_EQ(back.width, 20);
  ASSERT_EQ(back.height, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(back.pixels[y * 20 + x], src.at(x, y));
  ko_img_free(&back);

  const KO_RECT inner{90, 95, 30, 30};  // reaches past the right and bottom edges
  ASSERT_EQ(ko_img_save_pcx(&src.img, "i.pcx", &inner), 1);
  ASSERT_EQ(ko_img_load_pcx(&back, "i.pcx", 0), 1);
  // From (90, 95) only 100 - 90 = 10 columns and 100 - 95 = 5 rows are left in the image.
  EXPECT_EQ(back.width, 10);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels[0], src.at(90, 95));
  ko_img_free(&back);
}

TEST_F(PcxSave, RefusesRectanglesWithoutPixelsAndCreatesNoFile) {
  temp_dir dir;
  test_image src(100, 100);
  // Several of these only touch the image: x = 100 is one past the last column, and -10 with width
  // 10 ends just before column 0.
  const KO_RECT bad[] = {{100, 0, 10, 10}, {101, 0, 10, 10}, {0, 101, 5, 5}, {-10, 0, 10, 5},
                         {0, -5, 5, 5},    {0, 0, 0, 5},     {0, 0, 5, -1}};
  for (const KO_RECT& r : bad) {
    EXPECT_EQ(ko_img_save_pcx(&src.img, "x.pcx", &r), 0) << r.x << "," << r.y;
    EXPECT_FALSE(std::filesystem::exists("x.pcx"));
  }
  // Looking at the whole directory also catches a leftover under another name, such as the .new
  // file a save writes first.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PcxSave, UsesTheDisplayPaletteForImagesWithoutOne) {
  temp_dir dir;
  test_image src(4, 4);
  PCX_BITMAP back{};
  // With no display palette hook set, the file receives a palette of zeros.
  ASSERT_EQ(ko_img_save_pcx(&src.img, "black.pcx", nullptr), 1);
  ASSERT_EQ(ko_img_load_pcx(&back, "black.pcx", KO_IMG_LOAD_PALETTE), 1);
  EXPECT_EQ(std::vector<uint8_t>(&back.palette->rgb[0][0], &back.palette->rgb[0][0] + 768),
            std::vector<uint8_t>(768, 0));
  ko_img_free(&back);

  // Static, so the lambda can use it without a capture.
  static const std::vector<uint8_t> pal = ramp_palette();
  image_set_hooks({.display_palette = []() -> const uint8_t* { return pal.data(); }});
  ASSERT_EQ(ko_img_save_pcx(&src.img, "shown.pcx", nullptr), 1);
  // The hook is gone before the load, so the palette compared below can only have come from the
  // file.
  image_set_hooks({});
  ASSERT_EQ(ko_img_load_pcx(&back, "shown.pcx", KO_IMG_LOAD_PALETTE), 1);
  EXPECT_EQ(0, std::memcmp(back.palette->rgb, pal.data(), 768));
  ko_img_free(&back);
}

TEST_F(PcxSave, AFailedWriteLeavesTheOldFileAndNoPartialOne) {
  temp_dir dir;
  temp_dir::write("snap.pcx", "old picture");
  // The new picture is written beside the old one; make that go to a full disk.
  std::filesystem::create_symlink("/dev/full", "snap.pcx.new");
  // Writes to /dev/full fail for lack of space, so the save breaks off while writing the new file,
  // before the old one is replaced.
  test_image src(300, 200, mixed);
  EXPECT_EQ(ko_img_save_pcx(&src.img, "snap.pcx", nullptr), 0);
  EXPECT_EQ(temp_dir::read("snap.pcx"), "old picture");
  // symlink_status looks at the link itself and does not follow it to the device, so a link left
  // behind would be noticed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("snap.pcx.new")));

  // Unwritable place: nothing is created.
  EXPECT_EQ(ko_img_save_pcx(&src.img, "nodir\\snap.pcx", nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists("nodir"));
}

TEST_F(PcxSave, ReplacesAnEarlierFile) {
  temp_dir dir;
  temp_dir::write("snap.pcx", "old picture");
  test_image src(3, 3, mixed);
  // The upper-case name must reach the existing lower-case file: the load below finds the new
  // 3-pixel-wide picture under snap.pcx.
  ASSERT_EQ(ko_img_save_pcx(&src.img, "SNAP.PCX", nullptr), 1);
  PCX_BITMAP back{};
  ASSERT_EQ(ko_img_load_pcx(&back, "snap.pcx", 0), 1);
  EXPECT_EQ(back.width, 3);
  ko_img_free(&back);
  EXPECT_FALSE(std::filesystem::exists("snap.pcx.new"));
}

TEST_F(PcxLoad, WithoutThePaletteFlagKeepsNoPalette) {
  temp_dir dir;
  temp_dir::write("p.pcx", pcx_file(0, 0, 1, 0, 2, {5, 6}, ramp_palette()));
  PCX_BITMAP img{};
  // 0xFE sets every bit but the lowest, so the palette in the file is passed over.
  ASSERT_EQ(ko_img_load_pcx(&img, "p.pcx", 0xFE), 1);  // other bits are ignored
  EXPECT_EQ(img.palette, nullptr);
  EXPECT_EQ(img.palette_owned, 0);
  EXPECT_EQ(img.pixels[0], 5);
  EXPECT_EQ(img.pixels[1], 6);
  ko_img_free(&img);
  // Freeing clears the pixel pointer, which makes the second call harmless, but leaves the size
  // fields as they were.
  EXPECT_EQ(img.pixels, nullptr);
  ko_img_free(&img);  // a second call does nothing
  EXPECT_EQ(img.width, 2);
}

// One file with the record it must load as. The pixels list the whole picture row after row, width
// * height values, including those the data never reach.
struct hand_case {
  const char* what;
  std::string file;
  int width, height;
  std::vector<uint8_t> pixels;
};

TEST_F(PcxLoad, ReadsHandMadeFiles) {
  temp_dir dir;
  // The data are read as one stream, without regard to rows or bytes per line. 0xC5 0xAA gives
  // five pixels, three in row 0 and two in row 1, and a padding byte becomes a pixel that shifts
  // all later ones. Width is Xmax + 1 whatever Xmin says. 0xFF asks for 63 pixels but is cut to
  // the 2 that fit. 0xC0 adds none yet still uses up its colour byte, the 9.
  const hand_case cases[] = {
      {"run across rows", pcx_file(0, 0, 2, 1, 4, {0xC5, 0xAA, 0x01}), 3, 2,
       {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x01}},
      {"Xmin and Ymin are not used", pcx_file(10, 20, 1, 1, 2, {1, 2, 3, 4}), 2, 2, {1, 2, 3, 4}},
      {"padded lines load shifted", pcx_file(0, 0, 2, 1, 4, {1, 2, 3, 0, 4, 5, 6, 0}), 3, 2,
       {1, 2, 3, 0, 4, 5}},
      {"a run past the end is cut", pcx_file(0, 0, 1, 0, 2, {0xFF, 9}), 2, 1, {9, 9}},
      {"zero-length runs add nothing", pcx_file(0, 0, 1, 0, 2, {0xC0, 9, 0xC1, 0xC4, 3}), 2, 1,
       {0xC4, 3}},
  };
  for (const auto& c : cases) {
    temp_dir::write("h.pcx", c.file);
    PCX_BITMAP img{};
    ASSERT_EQ(ko_img_load_pcx(&img, "h.pcx", 0), 1) << c.what;
    EXPECT_EQ(img.width, c.width) << c.what;
    EXPECT_EQ(img.height, c.height) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(img.pixels, img.pixels + c.width * c.height), c.pixels)
        << c.what;
    ko_img_free(&img);
  }
}

// Pixels the data do not reach stay 0, and the palette is read all the same.
// Everything between the header and the palette is data, the marker byte
// before the palette too: after the encoded pixels it decodes as colour 12.
TEST_F(PcxLoad, DataThatEndEarlyLeaveTheRestZero) {
  temp_dir dir;
  std::string run_without_colour = pcx_file(0, 0, 3, 0, 4, {1, 2, 0xC2});
  run_without_colour.erase(128 + 3, 1);  // drop the marker: the run byte is last
  std::string header_and_palette = pcx_file(0, 0, 1, 1, 2, {});
  header_and_palette.erase(128, 1);  // 896 bytes: no data at all
  // 3 x 2 pixels placed at x 7, y 3 make a 10 x 5 picture whose first six
  // pixels are the data, followed by the marker.
  std::vector<uint8_t> at_7_3(50, 0);
  for (int i = 0; i < 6; ++i) at_7_3[size_t(i)] = uint8_t(i + 1);
  at_7_3[6] = 12;
  // In the first case 1, 2 and a run of three 3s fill five of eight pixels, the marker adds 12,
  // and two stay 0. In the second the file's data stop at 0xC2, and a count without a colour adds
  // nothing.
  const hand_case cases[] = {
      {"data run out", pcx_file(0, 0, 3, 1, 4, {1, 2, 0xC3, 3}), 4, 2, {1, 2, 3, 3, 3, 12, 0, 0}},
      {"run byte without its colour", run_without_colour, 4, 1, {1, 2, 0, 0}},
      {"only the marker", pcx_file(0, 0, 1, 1, 2, {}), 2, 2, {12, 0, 0, 0}},
      {"no data at all", header_and_palette, 2, 2, {0, 0, 0, 0}},
      {"placed at Xmin 7, Ymin 3", pcx_file(7, 3, 9, 4, 3, {1, 2, 3, 4, 5, 6}), 10, 5, at_7_3},
  };
  const std::vector<uint8_t> pal = ramp_palette();
  for (const auto& c : cases) {
    std::string file = c.file;
    // The files were built with a palette of zeros, so a known one is written over the last 768
    // bytes to show that it is read from the end of the file however short the data are.
    std::copy(pal.begin(), pal.end(), file.end() - 768);
    temp_dir::write("e.pcx", file);
    PCX_BITMAP img{};
    ASSERT_EQ(ko_img_load_pcx(&img, "e.pcx", KO_IMG_LOAD_PALETTE), 1) << c.what;
    EXPECT_EQ(img.width, c.width) << c.what;
    EXPECT_EQ(img.height, c.height) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(img.pixels, img.pixels + c.width * c.height), c.pixels)
        << c.what;
    EXPECT_EQ(0, std::memcmp(img.palette->rgb, pal.data(), 768)) << c.what;
    ko_img_free(&img);
  }
}

TEST_F(PcxLoad, RefusesBrokenFilesAndKeepsNothing) {
  temp_dir dir;
  std::string short_file = pcx_file(0, 0, 0, 0, 1, {});
  // Header and palette alone take 128 + 768 = 896 bytes, which still loads in the test above; 895
  // is one too few.
  short_file.resize(895);
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"shorter than header and palette", short_file},
      {"too wide", pcx_file(0, 0, 4096, 0, 4097, std::vector<uint8_t>(4097))},
      {"too tall", pcx_file(0, 0, 0, 4096, 1, std::vector<uint8_t>(4097))},
      {"largest header values", pcx_file(0, 0, 0xFFFF, 0xFFFF, 0, {})},
  };
  // The size cases exceed the limit of 4096 by one, as Xmax or Ymax 4096 means 4097 pixels, or by
  // far: 0xFFFF means 65536 each way.
  for (const auto& c : cases) {
    temp_dir::write("b.pcx", c.file);
    PCX_BITMAP img{};
    // The load must overwrite this pointer without freeing it, because a caller's record may hold
    // anything. For the same reason a record that still owns pixels has to be freed before it is
    // loaded again.
    img.pixels = reinterpret_cast<uint8_t*>(1);  // cleared by the load first
    EXPECT_EQ(ko_img_load_pcx(&img, "b.pcx", KO_IMG_LOAD_PALETTE), 0) << c.what;
    EXPECT_EQ(img.pixels, nullptr) << c.what;
    EXPECT_EQ(img.palette, nullptr) << c.what;
    EXPECT_EQ(img.palette_owned, 0) << c.what;
  }
  PCX_BITMAP img{};
  EXPECT_EQ(ko_img_load_pcx(&img, "missing.pcx", 0), 0);
}

TEST_F(PcxLoad, AcceptsTheLargestSize) {
  temp_dir dir;
  // 4096 x 4096 of colour 3: one run of 63 repeated, then the rest.
  std::vector<uint8_t> data;
  // 4096 * 4096 = 16777216 is 266305 runs of 63 with one pixel left over, so the data end with
  // 0xC1, 3.
  int left = 4096 * 4096;
  while (left > 0) {
    const int n = left < 63 ? left : 63;
    data.push_back(uint8_t(0xC0 + n));
    data.push_back(3);
    left -= n;
  }
  temp_dir::write("big.pcx", pcx_file(0, 0, 4095, 4095, 4096, data));
  PCX_BITMAP img{};
  ASSERT_EQ(ko_img_load_pcx(&img, "big.pcx", 0), 1);
  EXPECT_EQ(img.width, 4096);
  // The last pixel comes from that final run of one, so it shows that the whole stream was
  // decoded.
  EXPECT_EQ(img.pixels[4096 * 4096 - 1], 3);
  ko_img_free(&img);
}

TEST_F(ImageCreate, ClearsTheRecordAndZeroesPixels) {
  PCX_BITMAP img;
  // Fills each field with non-zero bytes, so the zeros and nulls checked below must have been
  // written by the create call.
  std::memset(&img, 0x55, sizeof img);
  const KO_RECT r{7, 8, 3, 2};
  ASSERT_EQ(ko_img_create(&img, &r), 1);
  EXPECT_EQ(img.x, 7);
  EXPECT_EQ(img.y, 8);
  EXPECT_EQ(img.w, 3);
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.h, 2);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(img.palette, nullptr);
  EXPECT_EQ(img.bounds.w, 0);
  EXPECT_EQ(std::vector<uint8_t>(img.pixels, img.pixels + 6), std::vector<uint8_t>(6, 0));
  // Create doesn't free what the record held, as the garbage pointer above shows, so the pixels
  // are given back before the record is used again.
  ko_img_free(&img);

  const KO_RECT empty[] = {{0, 0, 0, 5}, {0, 0, 5, 0}, {0, 0, -1, 5}};
  // A zero or negative side is refused, and the pixel pointer is null afterwards, so nothing is
  // left to free.
  for (const KO_RECT& e : empty) {
    EXPECT_EQ(ko_img_create(&img, &e), 0);
    EXPECT_EQ(img.pixels, nullptr);
  }
  EXPECT_EQ(ko_img_create(nullptr, &r), 0);
  EXPECT_EQ(ko_img_create(&img, nullptr), 0);
}

}  // namespace
