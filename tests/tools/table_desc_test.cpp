// The table description reader and the level text of each variant.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/mkdata/table_desc.h"
#include "tools/mkdata/table_files.h"

namespace {

// A small table with one of each thing the tests look at: three variants, a grid of two rows,
// three elements and one level section. The keys have one, two or three choices, and one choice is
// a dash, so each rule for picking a value is met.
const char* SMALL = "table t 3\n"
                    "world 3 2 24\n"
                    "legend . floor 0\n"
                    "legend W wall 14\n"
                    "grid\n"
                    "W.W\n"
                    "W.W\n"
                    "rail Rail_01 30,10 40,20\n"
                    "pop Pop_01 36 30\n"
                    "flipper left 30 40 length 20 rest 30 up -20 frames 3\n"
                    "[Pop_01]\n"
                    "Points=100 | 200 | 300\n"
                    "LCD=Boo!\n"
                    "Snd=pop.wav | - | pop2.wav\n"
                    "Radius=8 | 9\n";

TEST(TableDescription, ReadsTheGridElementsAndLevelText) {
  mkdata::table_desc t;
  std::string error;
  ASSERT_TRUE(mkdata::table_desc_parse(SMALL, t, error)) << error;
  EXPECT_EQ(t.name, "t");
  EXPECT_EQ(t.variants, 3);
  ASSERT_EQ(t.grid.size(), 2u);
  // The rail, the pop and the flipper count as elements; the [Pop_01] block adds level text and no
  // element.
  ASSERT_EQ(t.elements.size(), 3u);
  EXPECT_EQ(t.elements[0].line.size(), 2u);
  EXPECT_EQ(t.elements[1].at.x, 36);
  // The description says just "left"; the parser makes the section name from the side.
  EXPECT_EQ(t.elements[2].section, "Left_Flipper");
  EXPECT_EQ(t.elements[2].frames, 3);
  // Variants count from 1 and the file list from 0, so index 2 is the file of variant 3.
  EXPECT_EQ(mkdata::table_level_files(t)[2], "level\\t3.txt");
}

TEST(TableDescription, EachVariantTakesItsChoiceAndADashLeavesTheKeyOut) {
  mkdata::table_desc t;
  std::string error;
  ASSERT_TRUE(mkdata::table_desc_parse(SMALL, t, error));
  struct want {
    int variant;
    mkdata::level_keys keys;
  };
  // A single choice serves all variants, as LCD shows. Radius has two choices for three variants,
  // and variant 3 repeats the last one, 9. The dash is the second choice of Snd, so variant 2 has
  // no Snd key at all.
  for (const want& w : {want{1, {{"Points", "100"}, {"LCD", "Boo!"}, {"Snd", "pop.wav"}, {"Radius", "8"}}},
                        want{2, {{"Points", "200"}, {"LCD", "Boo!"}, {"Radius", "9"}}},
                        want{3, {{"Points", "300"}, {"LCD", "Boo!"}, {"Snd", "pop2.wav"}, {"Radius", "9"}}}}) {
    const std::vector<mkdata::level_section> s = mkdata::table_level_text(t, w.variant);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].name, "Pop_01");
    EXPECT_EQ(s[0].keys, w.keys) << w.variant;
  }
}

TEST(TableDescription, RefusesWhatItCannotRead) {
  struct bad {
    std::string text, why;
  };
  // The head promises one grid row of three columns, and each case below breaks one thing after
  // it: an unknown character, a short row, a rail with a single point, a flipper side that is
  // neither left nor right, and a missing row.
  const std::string head = "table t 1\nworld 3 1 24\nlegend . floor 0\n";
  for (const bad& b : {bad{head + "grid\n.x.\n", "no legend"}, bad{head + "grid\n..\n", "one character per column"},
                       bad{head + "grid\n...\nrail Rail_01 30,10\n", "cannot read"},
                       bad{head + "grid\n...\nflipper up 1 2 length 3 rest 1 up 1 frames 2\n", "cannot read"},
                       bad{head + "grid\n", "grid ends early"}}) {
    mkdata::table_desc t;
    std::string error;
    EXPECT_FALSE(mkdata::table_desc_parse(b.text, t, error)) << b.why;
    // The message is matched by a part of it, so wording around that part may change freely.
    EXPECT_NE(error.find(b.why), std::string::npos) << error;
  }
}

TEST(TableDescription, AnOutlineTooLongForTheGameIsRefused) {
  temp_dir dir;
  std::string text = "table t 1\nworld 3 1 24\nlegend . floor 0\ngrid\n...\nrail Rail_01";
  // The points run from 100,100 to 422,366, so each adds eight characters with its space and
  // comma. Fifteen of them make 120, well over the limit of 79.
  for (int i = 0; i < 15; ++i) text += " " + std::to_string(100 + i * 23) + "," + std::to_string(100 + i * 19);
  text += "\n";
  mkdata::table_desc t;
  std::string error;
  // Parsing must succeed here, because the length limit belongs to write_table and not to the
  // reader.
  ASSERT_TRUE(mkdata::table_desc_parse(text, t, error)) << error;
  EXPECT_FALSE(mkdata::write_table(t, error));
  EXPECT_NE(error.find("79 characters"), std::string::npos) << error;
}

}  // namespace
