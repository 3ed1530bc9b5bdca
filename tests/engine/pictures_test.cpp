#include "engine/internal/background_state.h"
#include "engine/internal/transp_state.h"
#include "engine/level.h"
#include "engine/pcx.h"
#include "engine/view.h"
#include "tests/engine/engine_fixture.h"

namespace {

using pictures = engine_test;

// The header the writer makes for the picture, then the given encoded lines.
std::string pcx_with_data(int32_t width, int32_t height, int32_t bytes_per_line, const std::string& data,
                          int16_t xmin = 0) {
  assets::engine_pcx_picture p;
  p.width = width;
  p.height = height;
  p.bytes_per_line = bytes_per_line;
  p.xmin = xmin;
  p.pixels.assign(size_t(width) * height, 0);
  return assets::engine_pcx_bytes(p).substr(0, 128) + data + std::string(769, '\0');
}

std::vector<uint8_t> read_picture(const std::string& name) {
  pcx_picture p{};
  load_pcx(name.c_str(), 236, 10, 10, &p);
  std::vector<uint8_t> out(p.pixels, p.pixels + p.height * p.width);
  free_checked(p.pixels);
  return out;
}

TEST_F(pictures, WriterAndReaderAgreeOnEveryValue) {
  assets::engine_pcx_picture p;
  p.width = 37;
  p.height = 5;
  for (int i = 0; i < 37 * 5; ++i) p.pixels.push_back(static_cast<uint8_t>(i < 80 ? 200 : i * 7));
  write("pic.pcx", assets::engine_pcx_bytes(p));
  pcx_picture out{};
  load_pcx("pic.pcx", 236, 10, 10, &out);
  EXPECT_EQ(out.width, 37);
  EXPECT_EQ(out.height, 5);
  EXPECT_EQ(std::vector<uint8_t>(out.pixels, out.pixels + 37 * 5), p.pixels);
  free_checked(out.pixels);
}

TEST_F(pictures, PaddingIsDroppedAndRunsStopAtTheLineEnd) {
  // Width 3 in lines of 4 bytes: the first run of 6 crosses the line end and
  // its excess is dropped; the second line starts with a fresh byte.
  const std::string data = "\xC6\x05" "\x07\x08\x09\x0A" "\xC4\x0B";
  write("pad.pcx", pcx_with_data(3, 3, 4, data));
  EXPECT_EQ(read_picture("pad.pcx"), (std::vector<uint8_t>{5, 5, 5, 7, 8, 9, 11, 11, 11}));
}

TEST_F(pictures, SizeComesFromTheBounds) {
  write("wide.pcx", pcx_with_data(32, 1, 32, "\xE0\x03", 10));
  const std::string bytes = temp_dir::read("wide.pcx");
  EXPECT_EQ(uint8_t(bytes[4]), 10);  // Xmin 10, Xmax 41
  EXPECT_EQ(uint8_t(bytes[8]), 41);
  EXPECT_EQ(read_picture("wide.pcx"), std::vector<uint8_t>(32, 3));
}

// Pictures larger than a read block. In "odd codes" a single byte comes
// first and every other pixel takes a code of two bytes, so that a code
// starts on the block's last byte; "tall" promises more lines than a block
// holds codes for.
std::vector<assets::engine_pcx_picture> large_pictures() {
  assets::engine_pcx_picture odd;
  odd.width = 300;
  odd.height = 120;
  for (int i = 0; i < 300 * 120; ++i) odd.pixels.push_back(static_cast<uint8_t>(i == 0 ? 5 : 200 + i % 2));
  assets::engine_pcx_picture tall;
  tall.width = 64;
  tall.height = 32767;
  for (int r = 0; r < tall.height; ++r) tall.pixels.insert(tall.pixels.end(), 64, static_cast<uint8_t>(r));
  return {odd, tall};
}

TEST_F(pictures, LargePicturesReadAlikeFromDiskAndFromTheArchive) {
  const std::vector<assets::engine_pcx_picture> large = large_pictures();
  std::vector<assets::archive_member> members;
  for (size_t i = 0; i < large.size(); ++i) {
    const std::string bytes = assets::engine_pcx_bytes(large[i]);
    ASSERT_GT(bytes.size(), 64u * 1024);
    write("disk" + std::to_string(i) + ".pcx", bytes);
    members.push_back({"MEMBER" + std::to_string(i) + ".PCX", "", bytes, static_cast<uint8_t>(0x21 + i)});
  }
  use_archive(members);
  for (size_t i = 0; i < large.size(); ++i) {
    EXPECT_EQ(read_picture("disk" + std::to_string(i) + ".pcx"), large[i].pixels) << i;
    EXPECT_EQ(read_picture("member" + std::to_string(i) + ".pcx"), large[i].pixels) << i;
  }
}

TEST_F(pictures, ArchiveMembersAreCheckedByTheirSize) {
  // A member's reads go on past its end, so a header cut short is read whole
  // and the member is then too short for its lines.
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += "\xC8\x03";  // a run of 8 a line
  const std::string whole = pcx_with_data(8, 8, 8, lines);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"half a header", whole.substr(0, 60)},
      {"header alone", whole.substr(0, 128)},
      {"fewer code bytes than lines", whole.substr(0, 128 + 7)},
  };
  for (const auto& c : cases) {
    use_archive({{"M.PCX", "", c.bytes, 0x5A}, {"NEXT", "", whole, 0}});
    EXPECT_EXIT(read_picture("m.pcx"), testing::ExitedWithCode(1),
                testing::HasSubstr("[box] Error: The picture file is cut short : m.pcx"))
        << c.what;
  }
}

TEST_F(pictures, MissingPictureEndsWithExitCode1) {
  EXPECT_EXIT(read_picture("none.pcx"), testing::ExitedWithCode(1),
              testing::HasSubstr("[box] Error: Cant open the file : none.pcx"));
}

class transparency : public engine_test {
 protected:
  static void write_tables(int count) {
    std::vector<assets::transp_table> tables;
    for (int k = 0; k < count; ++k) {
      tables.push_back(assets::make_transp_table([k](int src, int dst) { return (src + dst + k) & 0xFF; }));
    }
    write("data\\transp.tab", assets::transp_tab_bytes(tables));
  }
};

TEST_F(transparency, FiveTablesGiveTheFullLightRow) {
  write_tables(5);
  load_transparency_tables("data\\transp.tab");
  EXPECT_EQ(transp.transp_count, 5);
  ASSERT_NE(transp.full_light_row, nullptr);
  EXPECT_EQ(transp.full_light_row, transp.transp_tables[4] + 15 * 256);
  EXPECT_EQ(transp.transp_tables[2][7 * 256 + 9], 18);
  EXPECT_EQ(transp.full_light_row[3], (15 + 3 + 4) & 0xFF);
  free_transparency_tables();
  EXPECT_EQ(transp.full_light_row, nullptr);

  write_tables(4);
  load_transparency_tables("data\\transp.tab");
  EXPECT_EQ(transp.transp_count, 4);
  EXPECT_EQ(transp.full_light_row, nullptr);
}

TEST_F(transparency, BadFilesAreRefused) {
  EXPECT_EXIT(load_transparency_tables("data\\transp.tab"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: Cant open transparency table : data\\transp.tab"));
  write("data\\transp.tab", std::string(1, '\x15'));
  EXPECT_EXIT(load_transparency_tables("data\\transp.tab"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: Too many tables in transparency table : data\\transp.tab"));
  write("data\\transp.tab", std::string(1, '\x05') + std::string(4 * 65536 + 100, '\0'));
  EXPECT_EXIT(load_transparency_tables("data\\transp.tab"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: Transparency table is cut short : data\\transp.tab"));
}

TEST_F(transparency, LevelBlendsMustNameLoadedTables) {
  write_picture("a.pcx", 32, 32, 1);
  assets::def_text d = atlas_header();
  d.floor("A", "a.pcx%3").sprite_bitmap("S", "a.pcx").sprite(9, "S", 4, 4, 6);
  write("level\\t.def", d.text);
  ASSERT_EQ(Load_Level("level\\t.def", "level\\none.map", 1), 0);
  write_tables(6);
  load_transparency_tables("data\\transp.tab");
  free_transparency_tables();
  write_tables(5);
  EXPECT_EXIT(load_transparency_tables("data\\transp.tab"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: No transparency table 6 for the sprite number 9"));
  write_tables(2);
  EXPECT_EXIT(load_transparency_tables("data\\transp.tab"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: No transparency table 3 for the bitmap A"));
}

class background : public engine_test {
 protected:
  void SetUp() override {
    engine_test::SetUp();
    // Each pixel's value is its column (mod 256) plus a band per row.
    assets::engine_pcx_picture p;
    p.width = 64;
    p.height = 40;
    for (int r = 0; r < 40; ++r) {
      for (int c = 0; c < 64; ++c) p.pixels.push_back(static_cast<uint8_t>(c + (r / 10) * 64));
    }
    write("bg.pcx", assets::engine_pcx_bytes(p));
    frame_.assign(320 * 200, 0);
    view.render_target = frame_.data();
  }
  void TearDown() override {
    free_background();
    view.render_target = nullptr;
    engine_test::TearDown();
  }
  std::vector<uint8_t> frame_;
};

TEST_F(background, ResizedToThePercentOfTheView) {
  load_background("bg.pcx");
  resize_background(150 * 200 / 100, 150 * 320 / 100);
  EXPECT_EQ(backdrop.background_resized.width, 480);
  EXPECT_EQ(backdrop.background_resized.height, 300);
  // Nearest neighbour in 16.16 steps: 64 / 480 columns per pixel.
  EXPECT_EQ(backdrop.background_resized.pixels[0], 0);
  EXPECT_EQ(backdrop.background_resized.pixels[479], 63);
  EXPECT_EQ(backdrop.background_resized.pixels[15], (15 * ((64 * 65536) / 480)) >> 16);
  EXPECT_EQ(backdrop.background_resized.pixels[299 * 480], 3 * 64);
  // A second picture for the same level is not loaded.
  write_picture("other.pcx", 4, 4, 9);
  load_background("other.pcx");
  EXPECT_EQ(backdrop.background_picture.picture.width, 64);
}

TEST_F(background, WindowSlidesWithTheCamera) {
  load_background("bg.pcx");
  resize_background(300, 480);
  // At x 0 the window starts at the picture's left edge, vertically centred.
  draw_background(0.0, 0.0);
  EXPECT_EQ(frame_[0], backdrop.background_resized.pixels[50 * 480]);
  EXPECT_EQ(frame_[199 * 320 + 319], backdrop.background_resized.pixels[249 * 480 + 319]);
  // At the far right of the world it has slid to the right edge (less one).
  draw_background(settings.world_columns * settings.cell_size, 0.0);
  EXPECT_EQ(frame_[0], backdrop.background_resized.pixels[50 * 480 + 159]);
  // Far outside the world it stays inside the picture.
  draw_background(1e9, -1e9);
  EXPECT_EQ(frame_[0], backdrop.background_resized.pixels[100 * 480 + 160]);
}

TEST_F(background, NothingHappensWithoutAPictureOrWithASmallOne) {
  resize_background(300, 480);
  EXPECT_EQ(backdrop.background_resized.allocated, 0);
  draw_background(0.0, 0.0);
  EXPECT_EQ(frame_[0], 0);
  load_background("bg.pcx");
  resize_background(100, 200);  // smaller than the view
  draw_background(500.0, 0.0);
  EXPECT_EQ(frame_[99 * 320 + 199], backdrop.background_resized.pixels[99 * 200 + 199]);
  EXPECT_EQ(frame_[100 * 320], 0);
  EXPECT_EQ(frame_[200], 0);
}

}  // namespace
