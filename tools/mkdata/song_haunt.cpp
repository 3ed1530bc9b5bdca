// Haunthall: D minor, 4/4 at 120 BPM, 16 rows a bar and four bars a pattern.
// Intro, theme A twice, theme B, a slow bridge, theme A with bells, and an
// outro that slows down and fades before the song starts over.
#include <map>
#include <sstream>

#include "tools/mkdata/score.h"
#include "tools/mkdata/song_samples.h"
#include "tools/mkdata/songs.h"

namespace mkdata {

namespace {

enum channel { LEAD, BELL, ORGAN1, ORGAN2, ORGAN3, BASS, KICK, SNARE, HIHAT, CHOIR, CONTROL };
enum instrument : uint8_t { I_LEAD = 1, I_BELL, I_ORGAN, I_BASS, I_CHOIR, I_KICK, I_SNARE, I_HIHAT };

enum pattern { INTRO, A1, A2, B1, B2, BRIDGE, A3, A4, OUTRO, PATTERN_COUNT };

constexpr int BAR = 16;

// Close voicings around middle C, so the organ moves little between chords.
const std::map<std::string, std::vector<std::string>> CHORDS = {
    {"Dm", {"A3", "D4", "F4"}},  {"Bb", {"Bb3", "D4", "F4"}}, {"Gm", {"Bb3", "D4", "G4"}},
    {"A", {"A3", "C#4", "E4"}},  {"A7", {"G3", "C#4", "E4"}}, {"Eb", {"Bb3", "Eb4", "G4"}},
};
// Bass roots, two octaves below.
const std::map<std::string, std::string> ROOTS = {
    {"Dm", "D2"}, {"Bb", "Bb1"}, {"Gm", "G2"}, {"A", "A1"}, {"A7", "A1"}, {"Eb", "Eb2"},
};

// The name of the note some semitones above a named one, as the score writes it.
std::string transpose(const std::string& root, int semitones) {
  static const char* names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  const uint8_t n = note_byte(root);
  const int value = (n >> 4) * 12 + (n & 15) + semitones;
  return std::string(names[value % 12]) + std::to_string(value / 12);
}

// One held chord a bar on the three organ channels (or a rest for "r").
void organ(score& s, int pattern, uint8_t volume, const std::string& bars) {
  std::istringstream in(bars);
  int row = 0;
  for (std::string chord; in >> chord; row += BAR) {
    for (int voice = 0; voice < 3; ++voice) {
      const voice_style v{ORGAN1 + voice, I_ORGAN, volume};
      const std::string note = chord == "r" ? "r" : CHORDS.at(chord)[voice];
      s.line(pattern, row, v, note + ":16");
    }
  }
}

// The bass plays a driving figure on each bar's root, fifth and octave.
void bass(score& s, int pattern, const std::string& bars) {
  const voice_style v{BASS, I_BASS, 50};
  std::istringstream in(bars);
  int row = 0;
  for (std::string chord; in >> chord; row += BAR) {
    const std::string root = ROOTS.at(chord);
    const std::string fifth = transpose(root, 7), octave = transpose(root, 12);
    s.line(pattern, row, v,
           root + ":3 r:1 " + root + ":2 " + fifth + ":2 " + octave + ":3 r:1 " + fifth + ":2 " +
               root + ":2");
  }
}

void drums(score& s, int pattern, const std::string& kick, const std::string& snare,
           const std::string& hats) {
  s.steps(pattern, {KICK, I_KICK, 60}, kick);
  s.steps(pattern, {SNARE, I_SNARE, 46}, snare);
  s.steps(pattern, {HIHAT, I_HIHAT, 30}, hats);
}

const voice_style LEAD_V{LEAD, I_LEAD, 46};
const voice_style BELL_V{BELL, I_BELL, 34};
const voice_style CHOIR_V{CHOIR, I_CHOIR, 22};

const char* THEME_A1 =
    "D5:6 E5:2 F5:4 A5:4  G5:6 F5:2 D5:8~  Bb4:4 D5:4 G5:4 F5:2 E5:2  E5:4 C#5:8~ A4:4";
const char* THEME_A2 =
    "D5:6 E5:2 F5:4 A5:4  D6:6 C6:2 Bb5:4 A5:4  G5:4 F5:4 E5:4 C#5:4  D5:12~ r:4";
const char* THEME_B1 =
    "Bb5:4 A5:4 G5:4 D5:4  F5:8~ E5:4 D5:4  Eb5:4 G5:4 Bb5:8~  A5:12~ r:4";
const char* THEME_B2 =
    "G5:4 Bb5:4 D6:4 C6:2 Bb5:2  A5:8~ F5:4 D5:4  F5:4 E5:4 D5:4 C#5:4  E5:8 A5:8/~";

// Octave-up copy of a line for the bells (ties and rests kept).
std::string up_an_octave(const std::string& line) {
  std::istringstream in(line);
  std::string out;
  for (std::string t; in >> t;) {
    const size_t colon = t.find(':');
    std::string note = t.substr(0, colon);
    std::string rest = t.substr(colon);
    for (char mark : {'~', '/'})
      if (rest.find(mark) != std::string::npos) rest.erase(rest.find(mark), 1);
    if (note != "r" && note != "-") note = transpose(note, 12);
    out += note + rest + " ";
  }
  return out;
}

void intro(score& s) {
  s.command(INTRO, 0, CONTROL, 'T', 120);
  // Fade in from a quarter of the volume over the first three bars.
  for (int step = 0; step < 12; ++step)
    s.command(INTRO, step * 4 + (step == 0 ? 1 : 0), CONTROL, 'V', static_cast<uint8_t>(16 + step * 4));
  s.command(INTRO, 48, CONTROL, 'V', 64);
  organ(s, INTRO, 16, "Dm Dm Bb A");
  s.line(INTRO, 0, CHOIR_V, "D4:32> Bb3:16 A3:16");
  s.line(INTRO, 0, BELL_V, "A5:4 D6:4 F6:4 E6:4  D6:8 A5:8  Bb5:4 D6:4 G6:4 F6:4  E6:8 C#6:8");
  s.line(INTRO, 48, LEAD_V, "A4:4 C#5:4/ E5:8/~");
  s.line(INTRO, 48, {BASS, I_BASS, 40}, "A1:16");
}

void theme_a(score& s, int first, bool bells) {
  s.line(first, 0, LEAD_V, std::string(THEME_A1) + " " + THEME_A2);
  if (bells) s.line(first, 0, {BELL, I_BELL, 22}, up_an_octave(std::string(THEME_A1) + " " + THEME_A2));
  organ(s, first, 18, "Dm Bb Gm A");
  organ(s, first + 1, 18, "Dm Bb Gm Dm");
  bass(s, first, "Dm Bb Gm A");
  bass(s, first + 1, "Dm Bb Gm Dm");
  s.line(first, 0, CHOIR_V, "r:64 r:64");
  const char* kick = "X.......X.x.....";
  const char* snare = "....X.......X...";
  const char* hats = "x.o.x.o.x.o.x.oo";
  for (int p = first; p <= first + 1; ++p)
    drums(s, p, std::string(kick) + kick + kick + kick, std::string(snare) + snare + snare + snare,
          std::string(hats) + hats + hats + hats);
  // A roll into the next section at the end of the second pattern.
  s.steps(first + 1, {SNARE, I_SNARE, 46},
          std::string(48, '.') + "....X...X.x.RRRR");
}

void theme_b(score& s) {
  s.line(B1, 0, LEAD_V, std::string(THEME_B1) + " " + THEME_B2);
  // Bells arpeggiate the chords in eighths above the tune.
  s.line(B1, 0, BELL_V,
         "G5:2 Bb5:2 D6:2 Bb5:2 G5:2 Bb5:2 D6:2 Bb5:2  F5:2 A5:2 D6:2 A5:2 F5:2 A5:2 D6:2 A5:2 "
         "G5:2 Bb5:2 Eb6:2 Bb5:2 G5:2 Bb5:2 Eb6:2 Bb5:2  E5:2 A5:2 C#6:2 A5:2 E5:2 A5:2 C#6:2 A5:2 "
         "G5:2 Bb5:2 D6:2 Bb5:2 G5:2 Bb5:2 D6:2 Bb5:2  F5:2 A5:2 D6:2 A5:2 F5:2 A5:2 D6:2 A5:2 "
         "Bb5:2 D6:2 F6:2 D6:2 Bb5:2 D6:2 F6:2 D6:2  E5:2 A5:2 C#6:2 A5:2 E6:2 C#6:2 A5:2 E5:2");
  organ(s, B1, 18, "Gm Dm Eb A");
  organ(s, B2, 18, "Gm Dm Bb A7");
  bass(s, B1, "Gm Dm Eb A");
  bass(s, B2, "Gm Dm Bb A7");
  s.line(B1, 0, CHOIR_V, "G4:16 F4:16 G4:16 E4:16  G4:16 F4:16 F4:16 E4:16");
  const char* kick = "X.....x.X.x.....";
  const char* snare = "....X.......X..o";
  const char* hats = "x.x.x.x.x.x.x.x.";
  for (int p = B1; p <= B2; ++p)
    drums(s, p, std::string(kick) + kick + kick + kick, std::string(snare) + snare + snare + snare,
          std::string(hats) + hats + hats + hats);
  s.steps(B2, {SNARE, I_SNARE, 46}, std::string(48, '.') + "....X.x.X.x.RRRR");
}

void bridge(score& s) {
  // Slower, no beat but a heartbeat; the lead glides between notes.
  s.command(BRIDGE, 0, CONTROL, 'T', 90);
  s.line(BRIDGE, 0, {LEAD, I_LEAD, 40, 0x46, 0x10},
         "A4:8~ D5:8/~  G5:8/~ Eb5:8/~  F5:8/~ D5:8/~  C#5:8/~ A4:4/ r:4");
  s.line(BRIDGE, 0, {CHOIR, I_CHOIR, 12}, "D4:16> Eb4:16> D4:16> C#4:16>");
  organ(s, BRIDGE, 12, "Dm Eb Dm A");
  s.line(BRIDGE, 0, BELL_V,
         "D6:2^ r:6 A5:2^ r:6  G6:2^ r:6 Eb6:2^ r:6  F6:2^ r:6 D6:2^ r:6  E6:2^ r:6 C#6:2^ r:6");
  s.line(BRIDGE, 0, {BASS, I_BASS, 44}, "D2:16 Eb2:16 D2:16 A1:16");
  s.steps(BRIDGE, {KICK, I_KICK, 50},
          "X..x............X..x............X..x............X..x........xxx");
}

void outro(score& s) {
  s.command(A3, 0, CONTROL, 'T', 120);
  // Each bar slower than the one before, and the last one fading out.
  const uint8_t tempos[] = {112, 100, 88, 76};
  for (int bar = 0; bar < 4; ++bar) s.command(OUTRO, bar * BAR, CONTROL, 'T', tempos[bar]);
  const uint8_t fade[] = {56, 48, 40, 32, 24, 16, 8, 4};
  for (int k = 0; k < 8; ++k) s.command(OUTRO, 48 + 2 * k + (k == 0 ? 1 : 0), CONTROL, 'V', fade[k]);
  s.line(OUTRO, 0, LEAD_V, "F5:4 E5:4 D5:4 C#5:4  D5:16~  A4:8~ F5:8/~  D5:14~ r:2");
  organ(s, OUTRO, 18, "Gm A Dm Dm");
  s.line(OUTRO, 0, CHOIR_V, "G4:16 E4:16 F4:32");
  s.line(OUTRO, 0, BELL_V, "r:48 D6:4 A5:4 F5:4 D5:4");
  s.line(OUTRO, 0, {BASS, I_BASS, 50}, "G2:16 A1:16 D2:30 r:2");
  s.steps(OUTRO, {KICK, I_KICK, 56}, "X.......X.......X.......X.......X...............................");
  s.steps(OUTRO, {SNARE, I_SNARE, 40}, "....X.......X.......X.......X...");
  // Everything stops on the last row, so the intro starts clean.
  for (int c : {ORGAN1, ORGAN2, ORGAN3, CHOIR})
    s.line(OUTRO, 63, {c, 0, 0}, "r:1");
}

}  // namespace

bool haunt_song(assets::s3m_song& song) {
  score s(PATTERN_COUNT);
  intro(s);
  theme_a(s, A1, false);
  theme_b(s);
  bridge(s);
  theme_a(s, A3, true);
  outro(s);

  song = {};
  song.name = "Haunthall";
  song.speed = 6;
  song.tempo = 120;
  song.master_volume = 0xC0;  // stereo, 64
  // Channel types alternate left and right; pannings spread the band.
  const uint8_t settings[] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5};
  const uint8_t pannings[] = {6, 10, 3, 12, 7, 7, 7, 9, 5, 11, 7};
  for (int c = 0; c <= CONTROL; ++c) song.channels.push_back({settings[c], pannings[c]});
  song.orders = {INTRO, A1, A2, B1, B2, A1, A2, BRIDGE, A3, A4, OUTRO};
  song.samples = {sample_ghost_lead(), sample_bell(),  sample_organ(), sample_bass(),
                  sample_choir(),      sample_kick(),  sample_snare(), sample_hihat()};
  song.samples[I_BELL - 1].volume = 56;
  song.patterns = s.patterns();
  return s.ok();
}

}  // namespace mkdata
