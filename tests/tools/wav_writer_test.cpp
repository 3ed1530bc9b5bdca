/*
 * Checks the bytes of small WAV files, partly through the test reader and partly at fixed offsets,
 * so that a mistake shared by writer and reader is less likely to pass.
 */
#include "tools/assets/wav_writer.h"

#include <gtest/gtest.h>

#include "tests/tools/files.h"

namespace {

using namespace testfiles;

TEST(WavWriter, WritesTheCanonicalHeader) {
  // Three 16-bit samples are 6 data bytes, the file is 44 + 6 = 50, and the RIFF size leaves out
  // its first 8 bytes, giving 42.
  struct {
    std::string bytes;
    uint32_t bits, data_size, riff_size, file_size;
  } cases[] = {
      {assets::wav_pcm16(22050, {0, 1000, -1000}), 16, 6, 42, 50},
      {assets::wav_pcm8(11025, {128, 200, 10, 128}), 8, 4, 40, 48},
      // An odd data chunk gets its pad byte, counted by RIFF only.
      {assets::wav_pcm8(11025, {128, 200, 10}), 8, 3, 40, 48},
  };
  for (const auto& c : cases) {
    const std::string& f = c.bytes;
    ASSERT_EQ(f.size(), c.file_size);
    const wav_info w = read_wav(f);
    ASSERT_TRUE(w.ok) << w.why;
    EXPECT_EQ(u32(f, 4), c.riff_size);
    EXPECT_EQ(u32(f, 16), 16u);
    EXPECT_EQ(w.channels, 1u);
    EXPECT_EQ(w.bits, c.bits);
    EXPECT_EQ(w.data_at, 44u);
    EXPECT_EQ(w.data_size, c.data_size);
  }
}

TEST(WavWriter, StoresSamplesLittleEndian) {
  const std::string f16 = assets::wav_pcm16(8000, {0x1234, -2});
  EXPECT_EQ(u16(f16, 44), 0x1234u);
  EXPECT_EQ(u16(f16, 46), 0xFFFEu);
  EXPECT_EQ(u32(f16, 24), 8000u);
  // The byte rate at offset 28 is the sample rate times the sample size: 8000 * 2 here, and 8000 *
  // 1 for the 8-bit file below.
  EXPECT_EQ(u32(f16, 28), 16000u);
  const std::string f8 = assets::wav_pcm8(8000, {0, 255});
  EXPECT_EQ(u8(f8, 44), 0u);
  EXPECT_EQ(u8(f8, 45), 255u);
  EXPECT_EQ(u32(f8, 28), 8000u);
}

}  // namespace
