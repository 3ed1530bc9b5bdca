/*
 * Builds the song in memory and reads it back through the test reader for the checks of structure,
 * effects and note counts, then writes it as a real file for the checks that run outside players.
 * The first three tests share haunt() and touch no file themselves. The later ones share a fixture
 * that writes the songs afresh and keeps the resolved path. A test whose player is not installed
 * skips itself, so a passing run may have covered the in-memory checks alone.
 */
#include "tools/mkdata/songs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "platform/plat.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/files.h"
#include "tests/tools/s3m_read.h"

namespace {

using namespace testfiles;

// EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
// returns a value. A reading error travels in ok and why, so callers must assert ok before they
// look at the other fields.
s3m_file haunt() {
  assets::s3m_song song;
  EXPECT_TRUE(mkdata::haunt_song(song)) << "the score has a mistake";
  return read_s3m(assets::s3m_bytes(song));
}

TEST(HauntSong, IsAWellFormedModule) {
  const s3m_file s = haunt();
  ASSERT_TRUE(s.ok) << s.why;
  EXPECT_EQ(s.version, 0x1320u);
  EXPECT_EQ(s.sample_format, 2u);
  EXPECT_GE(s.instrument_count, 4u);
  // Each S3M channel has a type of its own, so none shares another's track.
  std::set<uint8_t> types;
  // 0xFF entries are skipped. The mask keeps the low five bits, so 0x01 and 0x21 would count as
  // the same type and fail here.
  for (uint8_t t : s.settings) {
    if (t == 0xFF) continue;
    EXPECT_TRUE(types.insert(t & 31).second) << int(t);
  }
  // A pattern number must be below the count, since the tests index patterns with it; 0xFF is
  // exempt because it ends the list.
  for (uint8_t o : s.orders) EXPECT_TRUE(o == 0xFF || o < s.pattern_count) << int(o);
  for (const s3m_instrument& in : s.instruments) {
    EXPECT_EQ(in.type, 1u);
    EXPECT_GT(in.length, 0u);
    EXPECT_LE(in.volume, 64u);
    // The loop end has a meaning just when flag bit 0 is set, so it is compared with the length in
    // that case alone.
    if (in.flags & 1) {
      EXPECT_LE(in.loop_end, in.length);
    }
  }
}

// Only effects the game's own player carries out for a file of this
// version: volume slides, tone portamento, vibrato, retrigger, note cut and
// delay, tempo and global volume.
TEST(HauntSong, UsesOnlyNotesAndEffectsThePlayerHandles) {
  const s3m_file s = haunt();
  ASSERT_TRUE(s.ok) << s.why;
  std::set<char> used;
  for (const auto& p : s.patterns)
    for (const auto& row : p)
      for (const assets::s3m_cell& c : row) {
        // The low four bits of a note are the semitone, 0 to 11: 0x4B passes and 0x4C does not.
        // Instruments count from 1, so a note with instrument 0 fails too.
        if (c.note != assets::S3M_NO_NOTE && c.note != assets::S3M_NOTE_OFF) {
          EXPECT_LE(c.note & 15, 11);
          EXPECT_GE(c.instrument, 1);
          EXPECT_LE(c.instrument, s.instrument_count);
        }
        if (c.volume != assets::S3M_NO_VOLUME) {
          EXPECT_LE(c.volume, 64);
        }
        if (c.command == 0) continue;
        // Commands count from 1 for 'A', so 4 becomes 'D' and 20 becomes 'T'. Zero means no effect
        // and has been skipped above.
        const char letter = static_cast<char>('A' + c.command - 1);
        used.insert(letter);
        EXPECT_NE(std::string("DGHQSTV").find(letter), std::string::npos) << letter;
        if (letter == 'T') {
          EXPECT_GE(c.info, 0x21);  // lower values do nothing here
        } else if (letter == 'V') {
          EXPECT_LE(c.info, 0x40);
        } else if (letter == 'S') {
          EXPECT_TRUE((c.info >> 4) == 0xC || (c.info >> 4) == 0xD);
        }
      }
  // These five must occur somewhere in the song; Q and S are allowed but not demanded.
  for (char letter : {'D', 'T', 'V', 'H', 'G'}) EXPECT_TRUE(used.count(letter)) << letter;
}

TEST(HauntSong, HasMelodyBassAndDrums) {
  const s3m_file s = haunt();
  ASSERT_TRUE(s.ok) << s.why;
  // Notes per channel over the whole order list.
  std::vector<int> notes(32, 0);
  std::set<uint8_t> pitches;
  for (uint8_t o : s.orders) {
    // Nothing after the end marker is played, and 0xFF must not be used as an index into the
    // patterns.
    if (o == 0xFF) break;
    for (const auto& row : s.patterns[o])
      for (int ch = 0; ch < 32; ++ch)
        if (row[ch].note < assets::S3M_NOTE_OFF) {
          ++notes[ch];
          if (ch == 0) pitches.insert(row[ch].note);
        }
  }
  EXPECT_GT(notes[0], 100);   // the lead
  EXPECT_GE(pitches.size(), 10u);
  EXPECT_GT(notes[5], 100);   // bass
  EXPECT_GT(notes[6], 50);    // kick
  EXPECT_GT(notes[7], 50);    // snare
}

// dir_ is constructed before SetUp runs, so the temporary directory exists by the time the songs
// are written.
class HauntSongFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mkdata::write_songs());
    ASSERT_TRUE(plat::resolve_path("music\\haunt.s3m", path_));
  }
  temp_dir dir_;
  std::string path_;
};

TEST_F(HauntSongFile, OpenMptLoadsItAndItLastsOverAMinute) {
  if (!have_tool("openmpt123")) GTEST_SKIP() << "openmpt123 is not installed";
  std::string out;
  ASSERT_EQ(run("openmpt123 --info " + path_, out), 0) << out;
  // "Duration...: 01:33.088"
  const size_t at = out.find("Duration");
  ASSERT_NE(at, std::string::npos) << out;
  int minutes = 0, seconds = 0;
  // The search for the colon starts at "Duration", which passes over colons earlier in the output.
  // For "01:33.088" sscanf reads 1 and 33 and stops at the point, giving 93 seconds.
  ASSERT_EQ(std::sscanf(out.c_str() + out.find(':', at) + 1, "%d:%d", &minutes, &seconds), 2) << out;
  seconds += 60 * minutes;
  EXPECT_GT(seconds, 60);
  EXPECT_LT(seconds, 180);
  EXPECT_NE(out.find("Samples....: 8"), std::string::npos) << out;
}

TEST_F(HauntSongFile, TenSecondsRenderLoudButUnclipped) {
  if (!have_tool("openmpt123")) GTEST_SKIP() << "openmpt123 is not installed";
  std::string out;
  ASSERT_EQ(run("openmpt123 --batch --quiet --no-float --samplerate 44100 --end-time 10 --force -o out.wav " +
                    path_, out), 0) << out;
  const std::string f = temp_dir::read("out.wav");
  const wav_info w = read_any_wav(f);
  ASSERT_TRUE(w.ok) << w.why;
  EXPECT_EQ(w.channels, 2u);
  // Four bytes are one stereo frame of 16-bit samples, so ten seconds are 1764000 bytes, with
  // 17640 either way allowed.
  EXPECT_NEAR(w.data_size / (44100.0 * 4), 10.0, 0.1);
  const double peak = wav_peak(f, w);
  EXPECT_GT(peak, 0.2);
  EXPECT_LT(peak, 0.99);
}

TEST_F(HauntSongFile, XmpLoadsIt) {
  if (!have_tool("xmp")) GTEST_SKIP() << "xmp is not installed";
  std::string out;
  EXPECT_EQ(run("xmp --load-only --nocmd --norc " + path_, out), 0) << out;
  EXPECT_NE(out.find("Haunthall"), std::string::npos) << out;
}

}  // namespace
