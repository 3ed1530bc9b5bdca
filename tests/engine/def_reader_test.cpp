/*
 * Writes small definition texts and pictures to a scratch directory, loads them, and checks what
 * arrives in the engine's global state. Line-reader tests go through read_lines() and see only the
 * split lines; the others run Load_Level() and then look at settings, level, backdrop and the
 * message boxes shown. Table positions follow the order of lines in the definition, so the
 * expected indices depend on the order of the builder calls. The globals outlive a load, so a test
 * that loads twice calls free_level() in between, while the fixture resets the state before a test
 * and frees the level after it.
 */
#include <cmath>
#include <cstring>

#include "engine/internal/background_state.h"
#include "engine/level.h"
#include "tests/engine/engine_fixture.h"
#include "tools/assets/archive_writer.h"

namespace {

// Load_Level() returns 0 for a definition it could read, even when boxes were shown on the way, so
// tests of bad input check box_texts() as well as the result.
class def_reader : public engine_test {
 protected:
  // Loads a definition text (with no map file).
  uint8_t load(const assets::def_text& d) {
    write("level\\t.def", d.text);
    // The tests write no level\none.map, so the expected 0 also shows that a missing map does not
    // fail the load.
    return Load_Level("level\\t.def", "level\\none.map", 1);
  }
};

// The name goes through the engine's file layer, so once an archive is set up it can resolve to a
// member instead of the disk file.
std::vector<std::string> read_lines_of(const char* name) {
  def_file f;
  open_def_file(name, f);
  std::vector<std::string> out;
  // Every call reuses this buffer, so the loop copies a line out before reading the next. A
  // nonzero result ends the loop, and whatever that last call left in the buffer is not taken as a
  // line.
  char buffer[DEF_LINE_BUFFER];
  while (!read_def_line(f, buffer)) out.emplace_back(buffer);
  close_def_file(f);
  return out;
}

std::vector<std::string> read_lines(const std::string& bytes) {
  assets::write_file("lines.txt", bytes);
  return read_lines_of("lines.txt");
}

// Traced through the input: the LF inside "cd\nef" vanishes and joins the halves to "cdef", the CR
// LF pair standing alone gives the empty line, and the Q is swallowed as the character after a CR,
// leaving "z".
TEST_F(def_reader, LineReaderEndsLinesAtCarriageReturns) {
  // The character after a CR goes with it; a lone LF and other control
  // characters are dropped where they stand; the last line needs no CR.
  EXPECT_EQ(read_lines("ab\r\ncd\nef\r\n\r\n x\ty\rQz"),
            (std::vector<std::string>{"ab", "cdef", "", " xy", "z"}));
  // An empty file has no lines, but a file holding one dropped character still has one, which is
  // empty.
  EXPECT_EQ(read_lines(""), std::vector<std::string>{});
  EXPECT_EQ(read_lines("\t"), std::vector<std::string>{""});
}

TEST_F(def_reader, LineOf9999CharactersIsAcceptedAndOneMoreEndsTheLoad) {
  // There are 9998 letters and a lone LF before the CR, 9999 characters in all; the LF is dropped,
  // so 9998 come back.
  EXPECT_EQ(read_lines(std::string(9998, 'a') + "\n\r\n"),
            std::vector<std::string>{std::string(9998, 'a')});
  // The process ends with code 0 in spite of the error, so only the box text tells this exit from
  // a normal one. The spelling in the expected text has to match the engine's message exactly.
  EXPECT_EXIT(read_lines(std::string(10000, 'a') + "\r\n"), testing::ExitedWithCode(0),
              testing::HasSubstr("Error: ERROR : Line is too long! ( maximun 9999 )"));
}

TEST_F(def_reader, SettingsAreSetAndKeptForTheNextLevel) {
  assets::def_text d;
  d.setting('a', 40).setting('b', 30).setting('c', 24).setting('d', 16).setting('e', 64);
  // Neither the unknown letter z nor an @a without a value stops the load or shows a box. The @a
  // 41 added after them replaces the earlier 40, as the last line for a setting wins.
  d.setting('f', 128).setting('g', 3).setting('h', 4).setting('i', 77).raw("@z 5").raw("@a");
  d.setting('a', 41);
  write_picture("bg.pcx", 20, 10, 1);
  d.background("bg.pcx", 200, 120);
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(settings.world_columns, 41);
  EXPECT_EQ(settings.world_rows, 30);
  EXPECT_EQ(settings.cell_size, 24);
  EXPECT_EQ(settings.floor_size, 16);
  EXPECT_EQ(settings.wall_width, 64);
  EXPECT_EQ(settings.wall_height, 128);
  EXPECT_EQ(settings.setting_g, 3);
  EXPECT_EQ(settings.setting_h, 4);
  EXPECT_EQ(settings.perspective_distance, 77);
  EXPECT_EQ(settings.background_hscale, 200);
  EXPECT_EQ(settings.background_vscale, 120);
  EXPECT_EQ(backdrop.background_picture.picture.width, 20);
  EXPECT_TRUE(plat::headless::boxes().empty());
  free_level();

  // This definition sets nothing, so the values checked below can only come from the first load.
  assets::def_text again;
  again.raw("; no settings here");
  ASSERT_EQ(load(again), 0);
  EXPECT_EQ(settings.world_columns, 41);
  EXPECT_EQ(settings.cell_size, 24);
  EXPECT_EQ(level.tile_buffer, nullptr);  // no @d, @e, @f in this file: no atlas
}

// Here nothing follows the three settings, and no atlas is built. Tests that need one start from
// atlas_header() and add at least one more line after it.
TEST_F(def_reader, AtlasSettingsOnTheLastLinesMakeNoAtlas) {
  assets::def_text d;
  d.setting('d', 32).setting('e', 32).setting('f', 256);
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(level.tile_buffer, nullptr);
  free_level();  // the missing atlas is skipped without a report
  EXPECT_TRUE(plat::headless::boxes().empty());
}

TEST_F(def_reader, ArchiveMemberLosesTheLastCharacterOfAnUnendedLine) {
  // The fixture has already started the file layer without this archive, so it is shut down before
  // being set up again.
  ko_io_deinit();
  static char archive[55] = "pak.dat";  // the file layer keeps the set-up record
  static KO_IO_SETUP with_archive{0, archive, nullptr};
  // The member name is in upper case while the load asks for it in lower case, so the lookup must
  // not depend on case. The second line has no CR at its end.
  ASSERT_TRUE(assets::write_archive("pak.dat", {{"LEVEL\\T.DEF", "", "@a7\r\n@i55", 0x5A}}, 0x33));
  ASSERT_EQ(ko_io_init(&with_archive), 1);
  // Load_Level() is called directly because load() would first write a disk file of the same name.
  EXPECT_EQ(Load_Level("level\\t.def", "level\\none.map", 1), 0);
  EXPECT_EQ(settings.world_columns, 7);
  // The unended "@i55" loses its last 5 and is read as "@i5".
  EXPECT_EQ(settings.perspective_distance, 5);
}

TEST_F(def_reader, LinesAcrossTheReadBlocksComeWholeFromDiskAndFromTheArchive) {
  // Seventy lines of 1000 characters are more than a read block holds; the
  // last line has no line end, so the member loses its last character.
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 70; ++i) {
    // The letter changes from line to line, so a block that is lost, repeated or out of place
    // shows up as a wrong line.
    lines.emplace_back(1000, static_cast<char>('a' + i % 26));
    text += lines.back() + "\r\n";
  }
  text += "tail";
  std::vector<std::string> from_disk = lines;
  from_disk.emplace_back("tail");
  EXPECT_EQ(read_lines(text), from_disk);
  // The disk file of the same name still exists, and the expected "tai" proves that the archive
  // member was read instead. The member after it checks that reading stops at the end of LINES.TXT
  // and does not run on into its neighbour.
  use_archive({{"LINES.TXT", "", text, 0x5A}, {"NEXT", "", "x\r\n", 0}});
  lines.emplace_back("tai");
  EXPECT_EQ(read_lines_of("lines.txt"), lines);
}

TEST_F(def_reader, BackgroundScaleBelow100IsReportedAndKept) {
  write_picture("bg.pcx", 4, 4, 1);
  write_picture("bg2.pcx", 8, 8, 1);
  assets::def_text d;
  // The first line is too low in both directions and gives one box for each, with a star only in
  // the horizontal text. The second line is in range, adds no box, and its scales are the ones
  // left in settings.
  d.background("bg.pcx", 90, 99).background("bg2.pcx", 150, 160);
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             "Error: *Scale for background should be at least 100 -> 90",
                             "Error: Scale for background should be at least 100 -> 99"}));
  // A second @j line only sets the scales.
  EXPECT_EQ(backdrop.background_picture.picture.width, 4);
  EXPECT_EQ(settings.background_hscale, 150);
  EXPECT_EQ(settings.background_vscale, 160);
}

// An atlas row is 256 pixels wide and a slot 32, so a band holds 8 slots. Ten floors and nine
// walls make both kinds spill into a second band.
TEST_F(def_reader, AtlasSlotsFollowTheCountsOfFloorAndWallLines) {
  assets::def_text d = atlas_header();
  for (int i = 0; i < 10; ++i) {
    write_picture("f" + std::to_string(i) + ".pcx", 32, 32, static_cast<uint8_t>(20 + i));
    d.floor("F" + std::to_string(i), "f" + std::to_string(i) + ".pcx");
  }
  for (int j = 0; j < 9; ++j) {
    write_picture("w" + std::to_string(j) + ".pcx", 40, 300, static_cast<uint8_t>(j));
    d.wall("W" + std::to_string(j), "w" + std::to_string(j) + ".pcx");
  }
  ASSERT_EQ(load(d), 0);
  // Floors take indices 0 to 9 and walls 10 to 18, in the order of their lines.
  ASSERT_EQ(level.bitmap_count, 19);
  const int32_t floor_region = 2 * 32 * 256;  // 10 floors, 8 per band
  for (int i = 0; i < 10; ++i) {
    // The division must stay whole-number, since it selects the band. Floor 9 starts at pixel 288,
    // which is band 1, column 32: 1 * 32 * 256 + 32 = 8224.
    const int32_t expect = ((i * 32) / 256) * 32 * 256 + (i * 32) % 256;
    EXPECT_EQ(level.bitmap_index[i].atlas_offset, expect) << i;
    EXPECT_EQ(level.tile_buffer[expect], 20 + i);
    // This is the last pixel of the 32 x 32 slot; with the first one checked above, it shows that
    // the picture fills the slot from corner to corner.
    EXPECT_EQ(level.tile_buffer[expect + 31 * 256 + 31], 20 + i);
    EXPECT_EQ(level.bitmap_index[i].has_colour0, 0);
  }
  for (int j = 0; j < 9; ++j) {
    // Walls begin after all floor bands, and their own bands are 256 rows high. Wall 8 is the
    // first in the second band: 16384 + 65536 + 0 = 81920.
    const int32_t expect = floor_region + ((j * 32) / 256) * 256 * 256 + (j * 32) % 256;
    EXPECT_EQ(level.bitmap_index[10 + j].atlas_offset, expect) << j;
    // Only the slot's 32 x 256 pixels of the larger picture are copied.
    EXPECT_EQ(level.tile_buffer[expect + 255 * 256 + 31], j);
  }
  EXPECT_EQ(level.bitmap_index[10].has_colour0, 1);  // wall 0 is all colour 0
}

// With no floor lines the wall is bitmap 0, yet its pixels start at 32 * 256 = 8192, behind one
// empty floor band.
TEST_F(def_reader, FileWithoutFloorsOrWallsStillReservesOneBandOfEach) {
  assets::def_text d = atlas_header();
  write_picture("w.pcx", 32, 256, 5);
  d.wall("W", "w.pcx");
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(level.bitmap_index[0].atlas_offset, 32 * 256);
  EXPECT_EQ(level.tile_buffer[32 * 256], 5);
}

TEST_F(def_reader, SuffixesMayStandInEitherOrder) {
  write_picture("wall.pcx", 32, 256, 5);
  // Only wall.pcx exists on disk, so each suffix must be cut off before the file is opened. The
  // number after % becomes the blend value, with more than one digit allowed, and # sets bottom
  // alignment.
  struct {
    const char* file;
    uint8_t blend, bottom;
  } cases[] = {{"wall.pcx%2#", 2, 1}, {"wall.pcx#%2", 2, 1}, {"wall.pcx", 0, 0},
               {"wall.pcx#", 0, 1},   {"wall.pcx%17", 17, 0}};
  assets::def_text d = atlas_header();
  for (size_t i = 0; i < std::size(cases); ++i) d.wall("W" + std::to_string(i), cases[i].file);
  d.sprite_bitmap("S", "wall.pcx%3#");
  ASSERT_EQ(load(d), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(level.bitmap_index[i].blend, cases[i].blend) << cases[i].file;
    EXPECT_EQ(level.bitmap_index[i].bottom_aligned, cases[i].bottom) << cases[i].file;
  }
  EXPECT_EQ(level.sprite_bitmaps[0].blend, 3);
}

TEST_F(def_reader, TilesLookUpTheirSixBitmapsWithoutRegardToCase) {
  write_picture("a.pcx", 32, 32, 1);
  assets::def_text d = atlas_header();
  d.floor("Up", "a.pcx").floor("dn", "a.pcx").wall("side", "a.pcx");
  // The names stand for up, down, left, near, right and far. A trailing ! sets the stretch flag of
  // that side and is not part of the name, so "Side!" and "SIDE" both find bitmap 2. NULL in any
  // case gives -1.
  d.tile(200, "UP", "null", "Side!", "SIDE", "side!", "NULL");
  // A tile without a single bitmap still counts as defined, unlike tiles 0 and 2, which have no
  // line.
  d.tile(1, "NULL", "NULL", "NULL", "NULL", "NULL", "NULL");
  ASSERT_EQ(load(d), 0);
  // Names are stored in upper case, whatever the definition file uses.
  EXPECT_STREQ(level.bitmap_index[0].name, "UP");
  const tile_def& t = level.tiles[200];
  EXPECT_EQ(t.defined, 1);
  EXPECT_EQ(t.up_bitmap, 0);
  EXPECT_EQ(t.down_bitmap, -1);
  EXPECT_EQ(t.left_bitmap, 2);
  EXPECT_EQ(t.near_bitmap, 2);
  EXPECT_EQ(t.right_bitmap, 2);
  EXPECT_EQ(t.far_bitmap, -1);
  EXPECT_EQ(t.stretch_left, 1);
  EXPECT_EQ(t.stretch_near, 0);
  EXPECT_EQ(t.stretch_right, 1);
  EXPECT_EQ(t.stretch_far, 0);
  EXPECT_EQ(level.tiles[1].defined, 1);
  EXPECT_EQ(level.tiles[2].defined, 0);
  EXPECT_EQ(level.tiles[0].defined, 0);
}

TEST_F(def_reader, SpritesTakePercentagesOfTheirBitmapInSinglePrecision) {
  write_picture("s.pcx", 20, 32, 1);
  assets::def_text d = atlas_header();
  d.sprite_bitmap("ball", "s.pcx");
  // Height comes before width. A negative size is a percentage of the bitmap's own size, and the
  // result can land one below the exact figure: 100 % of 32 gives 31, and 50 % of 20 gives 9, not
  // 10.
  d.sprite(0, "BALL", -100, -50, 2, {1, 2, 3, 4, 5, 6, 7, -8});
  // Sizes of zero or more are taken as they stand. The draw mode keeps only its low byte, so 300
  // becomes 44.
  d.sprite(298, "ball", 7, 0, 300);
  // With no bitmap there is nothing to take a percentage of, so the height becomes 0.
  d.sprite(5, "NULL", -100, -100, 0);
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(level.sprites[0].bitmap, 0);
  EXPECT_EQ(level.sprites[0].height, 31);  // 100 % of 32 rows
  EXPECT_EQ(level.sprites[0].width, 9);    // 50 % of 20 columns
  EXPECT_EQ(level.sprites[0].draw_mode, 2);
  EXPECT_EQ(level.sprites[0].values[7], -8);
  EXPECT_EQ(level.sprites[298].height, 7);
  EXPECT_EQ(level.sprites[298].width, 0);
  EXPECT_EQ(level.sprites[298].draw_mode, 300 & 0xFF);
  EXPECT_EQ(level.sprites[5].bitmap, -1);
  EXPECT_EQ(level.sprites[5].height, 0);
  EXPECT_EQ(level.sprite_bitmaps[0].height, 32);
  EXPECT_EQ(level.sprite_bitmaps[0].width, 20);
  EXPECT_EQ(level.sprite_bitmaps[0].owns_pixels, 1);
  EXPECT_EQ(level.sprite_bitmaps[0].animation, -1);
}

TEST_F(def_reader, PictureSeriesExpandsIntoSpriteBitmapsAndOneAnimation) {
  for (int k = 0; k < 3; ++k) write_picture("BAL0" + std::to_string(k) + ".PCX", 4, 4, uint8_t(k + 1));
  assets::def_text d = atlas_header();
  // The star asks for ping-pong; 3 is the number of pictures and 5 the delay of each frame. The
  // pictures are BAL00.PCX to BAL02.PCX, and the frames are named after BALL, not BAL.
  d.raw("] *BALL = BAL, 3, 5");
  // A series of one still makes a frame and an animation, while a negative count makes neither.
  d.picture_series("ONE", "BAL", 1, 9).picture_series("NONE", "BAL", -2, 9);
  ASSERT_EQ(load(d), 0);
  ASSERT_EQ(level.sprite_bitmap_count, 6);  // BALL00..02, BALL, ONE00, ONE
  EXPECT_STREQ(level.sprite_bitmaps[0].name, "BALL00");
  EXPECT_STREQ(level.sprite_bitmaps[2].name, "BALL02");
  EXPECT_EQ(level.sprite_bitmaps[2].pixels[0], 3);
  EXPECT_STREQ(level.sprite_bitmaps[3].name, "BALL");
  // The entry named after the series borrows the pixels of its first frame, and only BALL00 is
  // marked as their owner.
  EXPECT_EQ(level.sprite_bitmaps[3].owns_pixels, 0);
  EXPECT_EQ(level.sprite_bitmaps[3].pixels, level.sprite_bitmaps[0].pixels);
  ASSERT_EQ(level.animated_bitmap_count, 2);
  const animated_bitmap& a = level.animated_bitmap_index[0];
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.ping_pong, 1);
  EXPECT_EQ(a.frame_count, 3);
  EXPECT_EQ(a.frames[2], 2);
  EXPECT_EQ(a.delays[1], 5);
  // This is the index of the BALL entry, which stands behind its three frames.
  EXPECT_EQ(a.display, 3);
  EXPECT_EQ(a.timer, 5.0);
  EXPECT_EQ(find_sprite_animation("ball"), 0);
  EXPECT_EQ(find_sprite_animation("ONE"), 1);
  // BALL01 exists as a sprite bitmap, but only the name of the series leads to the animation.
  EXPECT_EQ(find_sprite_animation("BALL01"), -1);
  EXPECT_EQ(find_sprite_animation("NONE"), -1);
  EXPECT_EQ(level.animated_bitmap_index[1].frame_count, 1);
}

TEST_F(def_reader, TileAnimationShowsItsFirstFrameThroughANewBitmap) {
  write_picture("a.pcx", 32, 32, 1);
  write_picture("b.pcx", 32, 32, 0);
  assets::def_text d = atlas_header();
  d.floor("A", "a.pcx").floor("B", "b.pcx%4#");
  // The first frame is bitmap 1, not 0, so the checks below can tell a copy of the first frame
  // from a copy of the first bitmap.
  d.tile_animation("BLINK", {{"b", 3}, {"A", 7}}, true);
  d.tile(1, "BLINK", "NULL", "NULL", "NULL", "NULL", "NULL");
  ASSERT_EQ(load(d), 0);
  ASSERT_EQ(level.bitmap_count, 3);
  EXPECT_STREQ(level.bitmap_index[2].name, "BLINK");
  // The new bitmap gets no pixels of its own: it points at B's slot and takes over B's blend,
  // alignment and colour 0 flag.
  EXPECT_EQ(level.bitmap_index[2].atlas_offset, level.bitmap_index[1].atlas_offset);
  EXPECT_EQ(level.bitmap_index[2].blend, 4);
  EXPECT_EQ(level.bitmap_index[2].bottom_aligned, 1);
  EXPECT_EQ(level.bitmap_index[2].has_colour0, 1);
  EXPECT_EQ(level.tiles[1].up_bitmap, 2);
  const animated_bitmap& a = level.animated_bitmap_index[0];
  EXPECT_EQ(a.kind, 0);
  EXPECT_EQ(a.display, 2);
  EXPECT_EQ(a.frames[0], 1);
  EXPECT_EQ(a.frames[1], 0);
  EXPECT_EQ(a.active, 1);  // the level reset
  EXPECT_EQ(a.repeats, -1);
}

TEST_F(def_reader, RepeatedSpriteAnimationNameIsReportedAndStillLoads) {
  write_picture("s.pcx", 4, 4, 1);
  assets::def_text d = atlas_header();
  d.sprite_bitmap("S", "s.pcx").sprite_animation("S", {{"S", 2}});
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error: Sprite Bitmap name already exist : S"});
  EXPECT_EQ(level.sprite_bitmap_count, 2);
  // The animation is still added as a second entry under the same name, but a lookup by that name
  // stops at the first.
  EXPECT_EQ(level.sprite_bitmaps[1].animation, 0);
  EXPECT_EQ(find_sprite_bitmap("S"), 0);  // the older entry
  // The repeated name also asks the engine to close, although Load_Level() returned 0.
  EXPECT_EQ(engine_close_requests(), 1);
}

TEST_F(def_reader, FramesBeyondFortyAreReportedAndDropped) {
  write_picture("s.pcx", 4, 4, 1);
  assets::def_text d = atlas_header();
  d.sprite_bitmap("S", "s.pcx");
  std::vector<assets::def_text::frame> frames(42, {"S", 1});
  d.sprite_animation("MANY", frames);
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(level.animated_bitmap_index[0].frame_count, 40);
  // One box is shown for each dropped frame: 42 given, 40 kept, 2 reported.
  EXPECT_EQ(box_texts(),
            std::vector<std::string>(2, "Error: You cant have more than 40 frames in animated bitmap : MANY"));
}

TEST_F(def_reader, SingleFramePingPongRunsAsALoop) {
  write_picture("s.pcx", 4, 4, 1);
  assets::def_text d = atlas_header();
  // The definition asks for ping-pong, but the loader clears the flag when there is only one
  // frame.
  d.sprite_bitmap("S", "s.pcx").sprite_animation("ONE", {{"S", 2}}, true);
  ASSERT_EQ(load(d), 0);
  EXPECT_EQ(level.animated_bitmap_index[0].ping_pong, 0);
}

TEST_F(def_reader, MovingCellsKeepThirtyKeyframes) {
  write_picture("a.pcx", 32, 32, 1);
  assets::def_text d = atlas_header();
  d.floor("A", "a.pcx").tile(3, "A", "A", "NULL", "NULL", "NULL", "NULL");
  std::vector<assets::def_text::keyframe> k30, k31;
  // The first 30 keyframes go to k30 and the last one to k31; the next line puts copies of the 30
  // in front of it, so k31 holds 31.
  for (int i = 0; i < 31; ++i) (i < 30 ? k30 : k31).push_back({i * 2, 5, 7});
  k31.insert(k31.begin(), k30.begin(), k30.end());
  d.moving_cell(4, 9, 3, 20, 10, 1, k30);
  // This cell breaks two rules: its up face at 10 lies below its down face at 20, and it has one
  // keyframe too many. Both are reported, and the cell is kept with 30 keyframes.
  d.moving_cell(5, 2, 3, 10, 20, 2, k31);
  ASSERT_EQ(load(d), 0);
  ASSERT_EQ(level.mov_cell_count, 2);
  const mov_cell& m = level.mov_cell_index[0];
  EXPECT_EQ(m.row, 4);
  EXPECT_EQ(m.column, 9);
  EXPECT_EQ(m.tile, 3);
  EXPECT_EQ(m.up_altitude, 20);
  EXPECT_EQ(m.down_altitude, 10);
  EXPECT_EQ(m.mode, 1);
  EXPECT_EQ(m.frame_count, 30);
  // Keyframe i has altitude i * 2, so the last one kept has 29 * 2 = 58.
  EXPECT_EQ(m.altitudes[29], 58);
  EXPECT_EQ(m.altitude, NOT_STARTED);
  EXPECT_EQ(m.wait, NOT_WAITING);
  EXPECT_EQ(level.mov_cell_index[1].frame_count, 30);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             "Error: The down face altitude cant be higher than the up face in moving cell: 5 2",
                             "Error: You cant have more than 30 frames per moving cell"}));
}

TEST_F(def_reader, AnimatedObjectLegsHaveVelocityAndTravelTime) {
  write_picture("s.pcx", 4, 4, 1);
  assets::def_text d = atlas_header();
  d.sprite_bitmap("S", "s.pcx").sprite(7, "S", 4, 4, 0);
  // The fourth number is the speed of the leg that starts at that waypoint. The last leg leads
  // back to the first waypoint, and as both lie at the origin its length is 0.
  d.animated_object(7, {{0, 0, 0, 2, 5}, {30, 0, 40, 0, 1}, {0, 0, 0, 3, 2}});
  ASSERT_EQ(load(d), 0);
  const ani_object& a = level.Ani_Objects_Index[0];
  EXPECT_EQ(a.waypoint_count, 3);
  EXPECT_EQ(a.travel[0], 25.0);  // 50 units at speed 2
  // Velocity is distance over travel time on each axis: 30 / 25 = 1.2 along x and 40 / 25 = 1.6
  // along z.
  EXPECT_DOUBLE_EQ(a.vx[0], 30.0 / 25.0);
  EXPECT_DOUBLE_EQ(a.vz[0], 40.0 / 25.0);
  // Speed 0 never arrives; a leg of length 0 takes no time; neither is NaN.
  EXPECT_TRUE(std::isinf(a.travel[1]));
  EXPECT_EQ(a.vx[1], 0.0);
  EXPECT_EQ(a.vz[1], 0.0);
  EXPECT_EQ(a.travel[2], 0.0);
  EXPECT_EQ(a.vx[2], 0.0);
  // The countdown starts with the travel time of the first leg.
  EXPECT_EQ(a.time_left, 25.0);
  EXPECT_EQ(a.wait, NOT_WAITING);
  // The loader made object 1 at the first waypoint and replaced the sprite.
  EXPECT_EQ(level.object_count, 1);
  // After the load this field holds the number of the object made, so sprite 7 is reached through
  // objects[1].
  EXPECT_EQ(a.sprite, 1);
  EXPECT_EQ(level.objects[1].sprite, 7);
  EXPECT_EQ(level.objects[1].width, 4);
}

TEST_F(def_reader, ZeroLengthLegGivesNoNaN) {
  write_picture("s.pcx", 4, 4, 1);
  assets::def_text d = atlas_header();
  d.sprite_bitmap("S", "s.pcx").sprite(7, "S", 4, 4, 0);
  // A single waypoint is its own target, so length and speed are both 0. The zero length decides:
  // the travel time is 0, not infinite as for the speed 0 leg above.
  d.animated_object(7, {{5, 5, 5, 0, 5}});
  ASSERT_EQ(load(d), 0);
  const ani_object& a = level.Ani_Objects_Index[0];
  EXPECT_EQ(a.travel[0], 0.0);
  EXPECT_EQ(a.vx[0], 0.0);
  EXPECT_FALSE(std::isnan(a.vy[0]));
}

TEST_F(def_reader, LookupsLeaveTheCallersStringAlone) {
  write_picture("a.pcx", 32, 32, 1);
  assets::def_text d = atlas_header();
  d.floor("GRASS", "a.pcx").sprite_bitmap("BALL", "a.pcx");
  ASSERT_EQ(load(d), 0);
  // A writable array is needed here, so that a lookup folding case in place would show as a
  // changed string.
  char name[] = "grass";
  EXPECT_EQ(find_bitmap(name), 0);
  EXPECT_STREQ(name, "grass");
  EXPECT_EQ(find_bitmap("Null"), -1);
  // Floors and walls are kept apart from sprite bitmaps, so a name from one table is unknown in
  // the other. An unknown name gives -10, which callers can tell from the -1 of NULL.
  EXPECT_EQ(find_bitmap("BALL"), -10);
  EXPECT_EQ(find_sprite_bitmap("ball"), 0);
  EXPECT_EQ(find_sprite_bitmap("nULL"), -1);
  EXPECT_EQ(find_sprite_bitmap("GRASS"), -10);
  // A name of 300 characters is reported as unknown like any other.
  EXPECT_EQ(find_bitmap(std::string(300, 'G').c_str()), -10);
}

TEST_F(def_reader, MissingDefinitionFileLeavesAnEmptyWorld) {
  // The stale count shows that the level is cleared even when the definition cannot be opened.
  level.object_count = 55;  // left from an earlier level
  EXPECT_EQ(Load_Level("level\\missing.def", "level\\missing.map", 1), 1);
  EXPECT_EQ(level.object_count, 0);
  EXPECT_EQ(level.bitmap_count, 0);
  // The world is allocated on this path too, with cells of tile 0 and light 15. The check has to
  // stop the test on null, because the next lines read the first cell.
  ASSERT_NE(level.world, nullptr);
  EXPECT_EQ(level.world[0].tile, 0);
  EXPECT_EQ(level.world[0].light_b, 15);
  free_level();
  EXPECT_TRUE(plat::headless::boxes().empty());  // every table was there to free
}

}  // namespace
