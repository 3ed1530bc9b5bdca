/*
 * Turns note and drum text into cells of S3M patterns. A note line is parsed whole before its
 * first cell is written, while a step line is written as it is read. Both reach the patterns
 * through cell(), which carries long rows into later patterns and clears the shared ok_ flag for a
 * position outside them. Nothing here sets the flag again, so a caller can write a whole song and
 * ask ok() once.
 */
#include "tools/mkdata/score.h"

#include <cctype>
#include <sstream>

namespace mkdata {

namespace {

struct token {
  std::string note;
  int rows = 0;
  std::string marks;
};

// Splits "A5:8/~" into note "A5", 8 rows and marks "/~". A missing or zero row count fails; the
// note name is left for line() to check.
bool parse_token(const std::string& text, token& t) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  t.note = text.substr(0, colon);
  size_t i = colon + 1;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    t.rows = t.rows * 10 + (text[i++] - '0');
  t.marks = text.substr(i);
  return t.rows > 0 && t.marks.find_first_not_of("~/<>!^") == std::string::npos;
}

bool has(const std::string& marks, char c) { return marks.find(c) != std::string::npos; }

}  // namespace

uint8_t note_byte(const std::string& name) {
  static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return assets::S3M_NO_NOTE;
  int semitone = semitones[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    return assets::S3M_NO_NOTE;
  int octave = name[i] - '0';
  // A flat or sharp can cross the octave: "Cb4" gives semitone -1, which becomes 11 in octave 3,
  // the same note as "B3".
  if (semitone < 0) semitone += 12, --octave;
  if (semitone > 11) semitone -= 12, ++octave;
  if (octave < 0 || octave > 7) return assets::S3M_NO_NOTE;
  return assets::s3m_note(octave, semitone);
}

assets::s3m_cell* score::cell(int pattern, int row, int channel) {
  // With 64 rows a pattern, row 70 of pattern 2 becomes row 6 of pattern 3.
  pattern += row / assets::S3M_ROWS;
  row %= assets::S3M_ROWS;
  if (pattern < 0 || pattern >= static_cast<int>(patterns_.size()) || channel < 0 ||
      channel >= assets::S3M_CHANNELS) {
    ok_ = false;
    return nullptr;
  }
  return &patterns_[pattern][row][channel];
}

void score::command(int pattern, int row, int channel, char letter, uint8_t info) {
  if (assets::s3m_cell* c = cell(pattern, row, channel)) {
    c->command = assets::s3m_command(letter);
    c->info = info;
  }
}

void score::line(int pattern, int row, const voice_style& v, const std::string& text) {
  std::istringstream in(text);
  std::vector<token> tokens;
  for (std::string word; in >> word;) {
    token t;
    if (!parse_token(word, t) ||
        (t.note != "r" && t.note != "-" && note_byte(t.note) == assets::S3M_NO_NOTE)) {
      ok_ = false;
      return;
    }
    tokens.push_back(t);
  }
  for (const token& t : tokens) {
    assets::s3m_cell* first = cell(pattern, row, v.channel);
    if (first && t.note == "r") {
      first->note = assets::S3M_NOTE_OFF;
    } else if (first && t.note != "-") {
      first->note = note_byte(t.note);
      first->instrument = v.instrument;
      // An accent adds 12 but stops at 64, the loudest S3M volume: 46 becomes 58, and 60 becomes
      // 64.
      first->volume = has(t.marks, '!') ? std::min<uint8_t>(64, v.volume + 12) : v.volume;
      if (has(t.marks, '/')) {
        first->command = assets::s3m_command('G');
        first->info = v.slide;
      } else if (has(t.marks, '^')) {
        first->command = assets::s3m_command('S');
        first->info = 0xC3;
      }
    }
    for (int r = 1; r < t.rows; ++r) {
      assets::s3m_cell* c = cell(pattern, row + r, v.channel);
      if (!c) continue;
      // A cell holds one command, so the order of these tests decides: "A5:8/~" slides on its
      // first four rows and has vibrato on the other four.
      if (has(t.marks, '/') && r < 4) {
        c->command = assets::s3m_command('G');
        c->info = v.slide;
      } else if (has(t.marks, '~') && r >= 2) {
        c->command = assets::s3m_command('H');
        c->info = v.vibrato;
      } else if (has(t.marks, '>')) {
        c->command = assets::s3m_command('D');
        c->info = 0x10;
      } else if (has(t.marks, '<')) {
        c->command = assets::s3m_command('D');
        c->info = 0x01;
      }
    }
    row += t.rows;
  }
}

void score::steps(int pattern, const voice_style& v, const std::string& text) {
  int row = 0;
  for (char ch : text) {
    if (ch == ' ') continue;
    // The row moves on for '.' too, but not for a space, so blanks can group the steps freely.
    assets::s3m_cell* c = cell(pattern, row++, v.channel);
    if (ch == '.') continue;
    uint8_t volume;
    switch (ch) {
      case 'X': volume = v.volume; break;
      case 'x': volume = static_cast<uint8_t>(v.volume * 3 / 4); break;
      case 'o': volume = static_cast<uint8_t>(v.volume / 2); break;
      case 'R': volume = static_cast<uint8_t>(v.volume * 2 / 3); break;
      default: ok_ = false; return;
    }
    if (!c) continue;
    c->note = assets::s3m_note(4, 0);
    c->instrument = v.instrument;
    c->volume = volume;
    // A roll retriggers the drum every 2 ticks within its row, at two thirds of the voice's
    // volume.
    if (ch == 'R') {
      c->command = assets::s3m_command('Q');
      c->info = 0x02;
    }
  }
}

}  // namespace mkdata
