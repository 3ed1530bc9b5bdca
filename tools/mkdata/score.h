// A small notation for writing songs into S3M patterns by code.
//
// Lines of notes: tokens separated by blanks, each NOTE:ROWS[marks].
//   NOTE   a letter, '#' or 'b', an octave: "D5", "C#5", "Bb4";
//          'r' a rest (the sounding note is stopped), '-' a tie (the note
//          before goes on).
//   ROWS   how many rows the token lasts.
//   marks  '~' vibrato from the note's third row on, '/' slide into the
//          note from the one before (tone portamento), '>' swell and '<'
//          fade (volume slides), '!' accent, '^' cut short after 3 ticks.
// Rows run on from one pattern into the next.
//
// Step lines for drums: one character a row, 'X' loud, 'x' medium, 'o'
// soft, 'R' a roll (retriggered), '.' nothing; spaces are ignored.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/s3m_writer.h"

namespace mkdata {

struct voice_style {
  int channel;
  uint8_t instrument;   // 1-based
  uint8_t volume;       // 0-64
  uint8_t vibrato = 0x34;   // H info for '~'
  uint8_t slide = 0x18;     // G info for '/'
};

class score {
 public:
  explicit score(int patterns) : patterns_(patterns) {}

  // Writes a line of notes from row 'row' of pattern 'pattern' on. A token
  // it cannot read writes nothing of the line.
  void line(int pattern, int row, const voice_style& v, const std::string& text);
  // Writes a step line from row 0 of 'pattern' on.
  void steps(int pattern, const voice_style& v, const std::string& text);
  // A command in one cell (tempo, global volume...).
  void command(int pattern, int row, int channel, char letter, uint8_t info);

  // False once anything could not be written: a token or step it cannot
  // read, or a row or channel beyond the patterns.
  bool ok() const { return ok_; }
  std::vector<assets::s3m_pattern>& patterns() { return patterns_; }

 private:
  assets::s3m_cell* cell(int pattern, int row, int channel);
  std::vector<assets::s3m_pattern> patterns_;
  bool ok_ = true;
};

// The note byte of a name such as "C#5"; 0xFF when it is not one.
uint8_t note_byte(const std::string& name);

}  // namespace mkdata
