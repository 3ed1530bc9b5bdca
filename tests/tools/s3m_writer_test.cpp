/*
 * Builds one small song, writes it to S3M bytes and checks them in two ways: through read_s3m,
 * which shows that the fields and cells survive the round trip, and byte by byte, which pins the
 * packed layout that a matching error in writer and reader could hide. Songs outside the format's
 * limits have to give an empty result. Tests change their own copy of the song, so the expected
 * numbers all trace back to small_song.
 */
#include "tools/assets/s3m_writer.h"

#include <gtest/gtest.h>

#include "tests/tools/files.h"
#include "tests/tools/s3m_read.h"

namespace {

using namespace testfiles;

// Covers the cases the tests need: a looped and a plain sample, three channels with different
// settings, and cells that fill all fields or only some.
assets::s3m_song small_song() {
  assets::s3m_song song;
  song.name = "Test";
  song.global_volume = 60;
  song.speed = 5;
  song.tempo = 140;
  song.channels = {{0, 3}, {8, 12}, {1, 7}};
  song.orders = {0, 1, 0};
  assets::s3m_sample looped;
  looped.name = "loop";
  looped.data = std::vector<uint8_t>(300, 128);
  looped.loop = true;
  looped.loop_start = 100;
  // The loop end is exclusive: 300 is the sample's full length and still allowed.
  looped.loop_end = 300;
  looped.volume = 50;
  looped.c2_speed = 16744;
  assets::s3m_sample once;
  once.data = {128, 200, 56, 128, 130};
  song.samples = {looped, once};
  song.patterns.resize(2);
  assets::s3m_cell& c = song.patterns[0][5][0];
  c = {assets::s3m_note(4, 0), 1, 32, assets::s3m_command('A'), 6};
  song.patterns[0][10][2] = {assets::s3m_note(5, 11), 2, assets::S3M_NO_VOLUME, 0, 0};
  // Sits in the last row, so a pattern cut short loses it.
  song.patterns[0][63][1] = {assets::S3M_NOTE_OFF, 0, assets::S3M_NO_VOLUME, 0, 0};
  // Volume 0 is a real value and differs from S3M_NO_VOLUME; a writer that took zero for empty
  // would drop this cell.
  song.patterns[1][0][2].volume = 0;
  song.patterns[1][1][0] = {assets::S3M_NO_NOTE, 0, assets::S3M_NO_VOLUME, assets::s3m_command('T'), 100};
  return song;
}

TEST(S3mWriter, HeaderTablesAndInstrumentsReadBack) {
  const assets::s3m_song song = small_song();
  const std::string f = assets::s3m_bytes(song);
  ASSERT_FALSE(f.empty());
  const s3m_file s = read_s3m(f);
  ASSERT_TRUE(s.ok) << s.why;
  EXPECT_EQ(f.substr(0, 5), std::string("Test\0", 5));
  EXPECT_EQ(u8(f, 0x1C), 0x1Au);
  EXPECT_EQ(u8(f, 0x1D), 16u);
  EXPECT_EQ(s.order_count, 4u);  // kept even with an end marker
  EXPECT_EQ(s.orders, (std::vector<uint8_t>{0, 1, 0, 0xFF}));
  EXPECT_EQ(s.instrument_count, 2u);
  EXPECT_EQ(s.pattern_count, 2u);
  EXPECT_EQ(s.version, 0x1320u);
  EXPECT_EQ(s.sample_format, 2u);
  EXPECT_EQ(s.global_volume, 60u);
  EXPECT_EQ(s.speed, 5u);
  EXPECT_EQ(s.tempo, 140u);
  EXPECT_EQ(s.master_volume, 0xB0u);
  EXPECT_EQ(u8(f, 0x35), 0xFCu);
  EXPECT_EQ(s.settings[0], 0u);
  EXPECT_EQ(s.settings[1], 8u);
  EXPECT_EQ(s.settings[2], 1u);
  // Channel 3 is the first one the song does not define, so it is marked unused here and its
  // panning is 0.
  EXPECT_EQ(s.settings[3], 0xFFu);
  // A defined panning is stored with 0x20 added: 3 becomes 0x23 and 12 becomes 0x2C.
  EXPECT_EQ(s.pannings[0], 0x23u);
  EXPECT_EQ(s.pannings[1], 0x2Cu);
  EXPECT_EQ(s.pannings[3], 0u);

  const s3m_instrument& a = s.instruments[0];
  EXPECT_EQ(a.type, 1u);
  EXPECT_EQ(a.length, 300u);
  EXPECT_EQ(a.loop_start, 100u);
  EXPECT_EQ(a.loop_end, 300u);
  EXPECT_EQ(a.volume, 50u);
  EXPECT_EQ(a.flags, 1u);
  EXPECT_EQ(a.c2_speed, 16744u);
  EXPECT_EQ(a.data_at % 16, 0u);
  const s3m_instrument& b = s.instruments[1];
  // The second sample sets neither loop nor rate, so these are the defaults.
  EXPECT_EQ(b.flags, 0u);
  EXPECT_EQ(b.loop_end, 0u);
  EXPECT_EQ(b.c2_speed, 8363u);
  // The samples stay unsigned as given: 128, 200, 56, 128 and 130 in hex.
  EXPECT_EQ(f.substr(b.data_at, 5), std::string("\x80\xC8\x38\x80\x82"));
}

TEST(S3mWriter, PatternsPackAndUnpackToTheSameCells) {
  const assets::s3m_song song = small_song();
  const s3m_file s = read_s3m(assets::s3m_bytes(song));
  ASSERT_TRUE(s.ok) << s.why;
  for (size_t p = 0; p < song.patterns.size(); ++p)
    for (int row = 0; row < 64; ++row)
      for (int ch = 0; ch < 32; ++ch) {
        // All 32 channels are compared, so cells written by mistake into unused channels fail too.
        const assets::s3m_cell& want = song.patterns[p][row][ch];
        const assets::s3m_cell& got = s.patterns[p][row][ch];
        EXPECT_EQ(got.note, want.note) << p << ":" << row << ":" << ch;
        EXPECT_EQ(got.instrument, want.instrument);
        EXPECT_EQ(got.volume, want.volume);
        EXPECT_EQ(got.command, want.command);
        EXPECT_EQ(got.info, want.info);
      }
}

TEST(S3mWriter, PacksACellAsNoteInstrumentVolumeAndCommand) {
  assets::s3m_song song = small_song();
  song.patterns.resize(1);
  // The old order list names pattern 1, which has just been removed.
  song.orders = {0};
  const std::string f = assets::s3m_bytes(song);
  const s3m_file s = read_s3m(f);
  ASSERT_TRUE(s.ok) << s.why;
  // Skips two order bytes (0 and the end marker) and two instrument pointers of two bytes, which
  // puts the first pattern pointer at 0x66.
  const size_t at = u16(f, 0x60 + 2 + 2 * 2) * 16;
  // Rows 0-4 are empty (one 0 byte each), then row 5's entry.
  EXPECT_EQ(f.substr(at + 2, 5), std::string(5, '\0'));
  // 0xE0 announces all fields for channel 0, then come note 0x40 (octave 4, semitone 0),
  // instrument 1, volume 32, command A as 1 and its value 6; the last zero ends the row.
  EXPECT_EQ(f.substr(at + 7, 7), std::string("\xE0\x40\x01\x20\x01\x06\x00", 7));
  // The count covers itself and the rows, and the file has room behind them.
  const size_t count = u16(f, at);
  EXPECT_LE(at + count + 2, f.size());
  // The last counted byte is the zero that ends row 63.
  EXPECT_EQ(u8(f, at + count - 1), 0u);
}

TEST(S3mWriter, RefusesSongsThatDoNotFit) {
  assets::s3m_song bad_loop = small_song();
  // Each song breaks a single rule: here the loop ends one past the 300 bytes of data, and the
  // next loop starts where it ends. After them come volume 65, 33 channels and tempo 0.
  bad_loop.samples[0].loop_end = 301;
  assets::s3m_song empty_loop = small_song();
  empty_loop.samples[0].loop_start = 300;
  assets::s3m_song loud = small_song();
  loud.samples[1].volume = 65;
  assets::s3m_song channels = small_song();
  channels.channels.resize(33);
  assets::s3m_song no_tempo = small_song();
  no_tempo.tempo = 0;
  for (const auto* s : {&bad_loop, &empty_loop, &loud, &channels, &no_tempo})
    EXPECT_TRUE(assets::s3m_bytes(*s).empty());
}

}  // namespace
