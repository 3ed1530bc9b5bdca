#include "core/ko_ini.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/internal/io_lines.h"
#include "core/ko_error.h"
#include "core/ko_io.h"

namespace {

// The numeric getters read their value text into a buffer of this size.
constexpr int NUMBER_TEXT_SIZE = 256;

// Section S matches a line "[" followed by any text that begins with S.
bool section_matches(std::string_view line, std::string_view section) {
  return !line.empty() && line[0] == '[' && line.substr(1).starts_with(section);
}

// Key K matches any line that begins with K.
bool key_matches(std::string_view line, std::string_view key) { return line.starts_with(key); }

bool has_line_break(const char* s) { return strpbrk(s, "\r\n") != nullptr; }

// Finds the key's line in the first matching section of the file's lines;
// records code 12 or 13 when there is none.
const std::string* find_entry(const std::vector<std::string>& lines, const char* section,
                              const char* key) {
  const std::string_view section_name = section, key_name = key;
  auto line = lines.begin();
  while (line != lines.end() && !section_matches(*line, section_name)) ++line;
  if (line == lines.end()) {
    ko_error_set_detail("%s", section);
    ko_io_fail(KO_IO_ERR_SECTION);
    return nullptr;
  }
  for (++line; line != lines.end() && !line->starts_with('['); ++line) {
    if (key_matches(*line, key_name)) return &*line;
  }
  ko_error_set_detail("[%s]%s", section, key);
  ko_io_fail(KO_IO_ERR_KEY);
  return nullptr;
}

// ---------------------------------------------------------------- rewriting

// One physical line of a file being rewritten: its text without the line end,
// and where the next line starts (after LF, CR LF or CR).
struct text_line {
  std::string_view text;
  size_t next;
};

text_line line_at(const std::string& s, size_t pos) {
  size_t end = s.find_first_of("\r\n", pos);
  if (end == std::string::npos) return {std::string_view(s).substr(pos), s.size()};
  size_t next = end + 1;
  if (s[end] == '\r' && next < s.size() && s[next] == '\n') ++next;
  return {std::string_view(s).substr(pos, end - pos), next};
}

// The new content of a file: a changed key keeps its place, a new key goes
// to the end of its section's first block of lines, a new section to the end
// of the file after a blank line. Every other line is copied unchanged.
std::string rewrite(const std::string& old, const char* section, const char* key,
                    const std::string& entry) {
  std::string out;
  size_t pos = 0;
  bool found = false;
  while (pos < old.size() && !found) {
    text_line line = line_at(old, pos);
    found = section_matches(line.text, section);
    out.append(old, pos, line.next - pos);
    pos = line.next;
  }
  if (!found) return out + "\n[" + section + "]\n" + entry;
  while (pos < old.size()) {
    text_line line = line_at(old, pos);
    bool blank = old[pos] == '\r' || old[pos] == '\n';
    if (blank || line.text.starts_with('[')) break;
    if (key_matches(line.text, key)) {
      pos = line.next;  // the old entry is replaced
      break;
    }
    out.append(old, pos, line.next - pos);
    pos = line.next;
  }
  // A last line without a line end must not run into the new entry.
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += '\n';
  out += entry;
  out.append(old, pos);
  return out;
}

enum class old_file { missing, read, unreadable };

old_file read_old(const char* file_name, std::string& content) {
  FILE* fp = ko_io_disk_fopen(file_name, "rb");
  if (!fp) return errno == ENOENT ? old_file::missing : old_file::unreadable;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, fp)) > 0) content.append(chunk, n);
  bool failed = ferror(fp) != 0;
  fclose(fp);
  return failed ? old_file::unreadable : old_file::read;
}

// The new content replaces the file whole (the old one stays until the new
// one is complete and on the disk).
int replace_file(const char* file_name, const std::string& content) {
  if (!ko_io_disk_replace(file_name, content.data(), content.size())) return 0;
  // No backup file is left beside a file written here.
  ko_io_disk_remove((std::string(file_name) + ".bak").c_str());
  return 1;
}

}  // namespace

int ko_io_get_string(const char* section, const char* key, char* buffer, int buffer_size,
                     const char* file_name) {
  if (!buffer || buffer_size <= 0) {
    ko_io_fail(KO_IO_ERR_SMALL_BUFFER);
    return 0;
  }
  buffer[0] = 0;
  if (!section || !key) {
    ko_io_fail(section ? KO_IO_ERR_KEY : KO_IO_ERR_SECTION);
    return 0;
  }
  // A failed open has recorded code 1 with the name as detail.
  const std::vector<std::string>* lines = ko_io_text_lines(file_name);
  if (!lines) return 0;
  const std::string* line = find_entry(*lines, section, key);
  if (!line) return 0;

  size_t key_length = strlen(key);
  const char* value = line->size() > key_length ? line->c_str() + key_length + 1 : "";
  size_t length = strlen(value);
  if (length < size_t(buffer_size)) {
    memcpy(buffer, value, length + 1);
    return int(length);
  }
  memcpy(buffer, value, size_t(buffer_size) - 1);
  buffer[buffer_size - 1] = 0;
  ko_error_set_detail("[%s]%s=%s", section, key, value);
  ko_io_fail(KO_IO_ERR_VALUE_SIZE);
  return buffer_size - 1;
}

int ko_io_get_int(const char* section, const char* key, int32_t* out, const char* file_name) {
  char text[NUMBER_TEXT_SIZE];
  int length = ko_io_get_string(section, key, text, sizeof text, file_name);
  // Decimal like the C library's atoi, but clamped to the 32-bit range.
  long value = strtol(text, nullptr, 10);
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  if (out) *out = int32_t(value);
  return length;
}

int ko_io_get_float(const char* section, const char* key, float* out, const char* file_name) {
  char text[NUMBER_TEXT_SIZE];
  int length = ko_io_get_string(section, key, text, sizeof text, file_name);
  // The same numbers as a scan with "%f", without its undefined overflow.
  char* end = nullptr;
  float value = strtof(text, &end);
  if (end != text && out) *out = value;
  return length;
}

int ko_io_put_string(const char* section, const char* key, const char* value,
                     const char* file_name) {
  if (!section || !key || !value || !file_name) return 0;
  // A line break would split the entry and break the file's syntax.
  if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return 0;
  std::string entry = std::string(key) + "=" + value + "\n";
  std::string old;
  switch (read_old(file_name, old)) {
    case old_file::missing:
      return replace_file(file_name, "[" + std::string(section) + "]\n" + entry);
    case old_file::read:
      return replace_file(file_name, rewrite(old, section, key, entry));
    case old_file::unreadable:
      break;
  }
  return 0;
}

int ko_io_put_int(const char* section, const char* key, int32_t value, const char* file_name) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  return ko_io_put_string(section, key, text, file_name);
}

int ko_io_put_float(const char* section, const char* key, float value, const char* file_name) {
  char text[64];
  snprintf(text, sizeof text, "%f", double(value));
  return ko_io_put_string(section, key, text, file_name);
}
