// What the file layer keeps of the text files that the key getters read: a
// level file takes a few hundred gets, each of which would open the file and
// scan it from its first line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The getters read lines of at most 254 characters.
constexpr int KO_IO_LINE_SIZE = 255;

// The file's lines exactly as ko_io_fgets (KO_IO_LINE_SIZE) reads them from
// the first to the last, or null when the file cannot be opened (the open
// has recorded code 1 with the name). The lines are kept and served again
// while the file stays the same: the same archive member, or a disk file of
// the same identity, size and times. The result is valid until the next call.
const std::vector<std::string>* ko_io_text_lines(const char* name);
// Forgets every kept file; the layer calls it at every write, rename and
// remove and when the archive is opened or closed.
void ko_io_forget_lines();

// The 1-based index of the archive member that ko_io_fopen would open first
// for the name, or 0 when none has the name.
int32_t ko_io_member_entry(const char* name);
