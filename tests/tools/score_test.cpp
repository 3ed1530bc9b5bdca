/*
 * Checks how the text notation for songs turns into pattern cells. A line of notes or a string of
 * drum steps is placed at a row, and the tests read the cells back through patterns(). Faulty text
 * is reported through ok() instead of a return value, so ok() is tested before the cells are used.
 */
#include "tools/mkdata/score.h"

#include <gtest/gtest.h>

namespace {

using assets::s3m_command;
using assets::s3m_note;

TEST(Score, NamesNotesAsOctaveAndSemitone) {
  // Accidentals may cross the octave: Cb4 is B of octave 3 and B#3 is C of octave 4. 0xFF stands
  // for a name that is refused.
  struct {
    const char* name;
    uint8_t note;
  } cases[] = {
      {"C4", s3m_note(4, 0)},  {"C#4", s3m_note(4, 1)}, {"Bb1", s3m_note(1, 10)},
      {"B5", s3m_note(5, 11)}, {"Cb4", s3m_note(3, 11)}, {"B#3", s3m_note(4, 0)},
      {"H4", 0xFF},            {"C", 0xFF},             {"C44", 0xFF},
      {"C8", 0xFF},            {"C#", 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(mkdata::note_byte(c.name), c.note) << c.name;
}

TEST(Score, WritesNotesRestsTiesAndMarks) {
  mkdata::score s(2);
  // Channel 3, instrument 2, volume 40, then the vibrato and slide values that show up as command
  // info below.
  const mkdata::voice_style v{3, 2, 40, 0x34, 0x18};
  // The number after the colon is a length in rows. From row 60, D5 fills 60 to 63, the tie covers
  // rows 0 and 1 of the next pattern, the rest falls on 2, A4 on 4, E5 on 8 and F5 on 10.
  s.line(0, 60, v, "D5:4~ -:2 r:2 A4:4/ E5:2! F5:1^");
  ASSERT_TRUE(s.ok());
  const auto& p = s.patterns();
  const auto& d = p[0][60][3];
  EXPECT_EQ(d.note, s3m_note(5, 2));
  EXPECT_EQ(d.instrument, 2);
  EXPECT_EQ(d.volume, 40);
  EXPECT_EQ(d.command, 0);
  EXPECT_EQ(p[0][61][3].command, 0);  // vibrato waits two rows
  EXPECT_EQ(p[0][62][3].command, s3m_command('H'));
  EXPECT_EQ(p[0][62][3].info, 0x34);
  EXPECT_EQ(p[0][63][3].note, assets::S3M_NO_NOTE);
  // Rows run on into the next pattern: the tie writes nothing, then the rest.
  EXPECT_EQ(p[1][0][3].note, assets::S3M_NO_NOTE);
  EXPECT_EQ(p[1][2][3].note, assets::S3M_NOTE_OFF);
  EXPECT_EQ(p[1][2][3].instrument, 0);
  // A slide carries the note in its portamento and goes on a few rows.
  EXPECT_EQ(p[1][4][3].note, s3m_note(4, 9));
  EXPECT_EQ(p[1][4][3].command, s3m_command('G'));
  EXPECT_EQ(p[1][4][3].info, 0x18);
  EXPECT_EQ(p[1][7][3].command, s3m_command('G'));
  EXPECT_EQ(p[1][8][3].volume, 52);  // accent
  EXPECT_EQ(p[1][10][3].command, s3m_command('S'));
  EXPECT_EQ(p[1][10][3].info, 0xC3);  // cut after three ticks
}

TEST(Score, StepsGiveDrumHitsAtTheirVolumes) {
  mkdata::score s(1);
  // The space takes no row, so o lands on row 4 and R on row 7. Against the full 60, x plays at 45
  // and o at 30.
  s.steps(0, {6, 4, 60}, "X.x. o..R");
  ASSERT_TRUE(s.ok());
  const auto& p = s.patterns()[0];
  EXPECT_EQ(p[0][6].volume, 60);
  EXPECT_EQ(p[0][6].note, s3m_note(4, 0));
  EXPECT_EQ(p[1][6].note, assets::S3M_NO_NOTE);
  EXPECT_EQ(p[2][6].volume, 45);
  EXPECT_EQ(p[4][6].volume, 30);
  EXPECT_EQ(p[7][6].command, s3m_command('Q'));
}

TEST(Score, MistakesAreReported) {
  const char* bad_lines[] = {"D5", "D5:0", "X5:4", "D5:4?", ":4"};
  for (const char* text : bad_lines) {
    mkdata::score s(1);
    // A good note goes first, so storing notes while still parsing would leave C4 behind at row 0.
    s.line(0, 0, {0, 1, 40}, std::string("C4:2 ") + text);
    EXPECT_FALSE(s.ok()) << text;
    EXPECT_EQ(s.patterns()[0][0][0].note, assets::S3M_NO_NOTE) << text;  // nothing written
  }
  mkdata::score past(1);
  // C4 fills rows 62 and 63, so D4 would start behind the only pattern.
  past.line(0, 62, {0, 1, 40}, "C4:2 D4:2");
  EXPECT_FALSE(past.ok());
  mkdata::score steps(1);
  steps.steps(0, {0, 1, 40}, "X.?");
  EXPECT_FALSE(steps.ok());
}

}  // namespace
