/*
 * Writes the whole set of effects into a temporary directory and checks each file twice, once with
 * the test reader and once with the sox tools. The list from sound_files() drives both loops, so a
 * new effect is covered as soon as it is listed there. A separate test pins the names that must be
 * in that list.
 */
#include "tools/mkdata/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/plat.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/files.h"

namespace {

using namespace testfiles;

// An unresolved name gives an empty string instead of a failure, so the caller has to check what
// it got.
std::string read_data(const std::string& data_name) {
  std::string path;
  if (!plat::resolve_path(data_name.c_str(), path)) return {};
  return temp_dir::read(path);
}

TEST(Sounds, WritesTheEffectsTheGameNames) {
  std::set<std::string> names;
  // Checks for missing names alone; further effects in the list do not fail this test.
  for (const auto& s : mkdata::sound_files()) names.insert(s.data_name);
  for (const char* n : {"snd\\flipper.wav", "snd\\pop.wav", "snd\\bumper.wav", "snd\\target.wav",
                        "snd\\spinner.wav", "snd\\drop_hole.wav", "snd\\teleporter.wav",
                        "snd\\launch.wav", "snd\\lose.wav", "snd\\tilt.wav", "snd\\ball_hit.wav",
                        "snd\\menu.wav"})
    EXPECT_TRUE(names.count(n)) << n;
}

// Every file is one the game's reader takes, short, loud enough and never
// clipped, free of a constant offset (which would take headroom from every
// mix of effects), and no two effects are the same sound.
TEST(Sounds, EveryFilePassesTheReaderAndIsShortLoudAndClean) {
  temp_dir dir;
  ASSERT_TRUE(mkdata::write_sounds());
  std::set<std::string> contents;
  for (const auto& s : mkdata::sound_files()) {
    const std::string f = read_data(s.data_name);
    const wav_info w = read_wav(f);
    ASSERT_TRUE(w.ok) << s.data_name << ": " << w.why;
    EXPECT_EQ(w.channels, 1u) << s.data_name;
    EXPECT_EQ(w.bits, static_cast<uint32_t>(s.bits)) << s.data_name;
    EXPECT_EQ(w.rate, 22050u) << s.data_name;
    // The channel count is left out because the file was just expected to be mono. At 16 bits a
    // second takes 22050 * 16 / 8 = 44100 bytes, so the limit of 1.5 seconds is 66150 bytes.
    const double seconds = static_cast<double>(w.data_size) / (w.rate * w.bits / 8);
    EXPECT_GT(seconds, 0.02) << s.data_name;
    EXPECT_LT(seconds, 1.5) << s.data_name;
    const double peak = wav_peak(f, w);
    EXPECT_GT(peak, 0.5) << s.data_name;
    EXPECT_LT(peak, 0.95) << s.data_name;
    EXPECT_NEAR(wav_mean(f, w), 0.0, 0.01) << s.data_name;
    // Starting at the data leaves the header out, so two effects with equal samples collapse into
    // one set entry and the count below comes out short.
    contents.insert(f.substr(w.data_at));
  }
  EXPECT_EQ(contents.size(), mkdata::sound_files().size());
}

TEST(Sounds, SoxReadsEveryFile) {
  if (!have_tool("soxi") || !have_tool("sox")) GTEST_SKIP() << "sox is not installed";
  temp_dir dir;
  ASSERT_TRUE(mkdata::write_sounds());
  for (const auto& s : mkdata::sound_files()) {
    std::string path, out;
    ASSERT_TRUE(plat::resolve_path(s.data_name.c_str(), path));
    EXPECT_EQ(run("soxi -t " + path, out), 0) << s.data_name << out;
    EXPECT_NE(out.find("wav"), std::string::npos) << out;
    EXPECT_EQ(run("soxi -c " + path, out), 0);
    // The tool ends its answer with a newline, which is part of the comparison.
    EXPECT_EQ(out, "1\n");
    // sox decodes the whole file and measures it without complaint.
    EXPECT_EQ(run("sox " + path + " -n stat", out), 0) << out;
    EXPECT_EQ(out.find("WARN"), std::string::npos) << s.data_name << out;
  }
}

}  // namespace
