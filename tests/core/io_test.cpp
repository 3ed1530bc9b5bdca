/*
 * Tests the file layer that serves one set of calls from archive members and disk files alike. A
 * test writes its files and archive into a scratch directory, starts the layer through io_env, and
 * opens files by name: the archive is asked first, then the disk. Members are stored XORed with a
 * key of their own, so the tests compare both the bytes handed out and those in the archive.
 * Errors appear in the global error code and detail, alerts in boxes(). Where memory is checked,
 * the layer is stopped first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/ko_error.h"
#include "core/ko_ini.h"
#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "platform/headless/headless.h"
#include "tests/core/io_env.h"
#include "tools/assets/archive_writer.h"
#include "tools/assets/bytes.h"

namespace {

using assets::archive_member;
using plat::headless::boxes;

// Since 7 is odd, 256 steps in a row produce each byte value once. Adding i / 256 shifts every
// further block by one: index 0 gives 0, but index 256 gives 1. A read that is off by 256 bytes is
// therefore noticed.
std::string all_byte_values(size_t size) {
  std::string s;
  for (size_t i = 0; i < size; ++i) s.push_back(char((i * 7 + i / 256) & 0xFF));
  return s;
}

// The same sequence of reads, seeks and tells, recorded as text.
std::string read_script(const char* name) {
  // With 1000 bytes the position runs 7, 10, 100, 150, 120, 130, 980, 1000 and, after the rewind,
  // 5. Any difference in a seek or in its starting point changes the log from there on.
  KO_FILE* file = ko_io_fopen(name, "rb");
  if (!file) return "not opened";
  std::string log = read_bytes(file, 7);
  for (int i = 0; i < 3; ++i) log += char(ko_io_fgetc(file));
  log += "|" + std::to_string(ko_io_ftell(file)) + "|";
  ko_io_fseek(file, 100, SEEK_SET);
  log += read_bytes(file, 50);
  // Relative to the position after the 50 bytes, so it goes from 150 back to 120.
  ko_io_fseek(file, -30, SEEK_CUR);
  log += read_bytes(file, 10);
  ko_io_fseek(file, -20, SEEK_END);
  log += "|" + std::to_string(ko_io_feof(file)) + "|";
  log += read_bytes(file, 20);
  // (At the end a member's feof is already set; a disk file's only after a
  // read has met the end.)
  log += "|" + std::to_string(ko_io_ftell(file)) + "|";
  ko_io_rewind(file);
  log += read_bytes(file, 5);
  EXPECT_EQ(ko_io_fclose(file), 0);
  return log;
}

TEST(FileLayer, MemberReadsGiveTheSameBytesAsTheDiskFile) {
  const std::string content = all_byte_values(1000);
  std::string from_disk, from_archive;
  {
    // The two blocks keep the environments apart: the first layer is shut down before the second
    // starts.
    io_env env;
    temp_dir::write("data/blob.bin", content);
    ASSERT_EQ(env.start_without_archive(), 1);
    from_disk = read_script("data\\blob.bin");
  }
  {
    io_env env;
    // Neighbours with other keys stand on both sides, so a wrong offset or key gives wrong bytes
    // instead of passing by luck.
    env.archive({{"before", "", "xyz", 0x11},
                 {"DATA\\BLOB.BIN", "", content, 0xA5},
                 {"after", "", "tail bytes", 0x22}});
    ASSERT_EQ(env.start(), 1);
    from_archive = read_script("data\\blob.bin");
  }
  // Guards the comparison below, which would also hold if both scripts had returned "not opened".
  EXPECT_EQ(from_disk.substr(0, 7), content.substr(0, 7));
  EXPECT_EQ(from_archive, from_disk);
}

TEST(FileLayer, TheArchiveComesFirstThenTheDisk) {
  io_env env;
  temp_dir::write("level/haunt1.txt", "disk copy");
  temp_dir::write("level/haunt2.txt", "only on disk");
  // The second field is an alias, another name under which the same member opens.
  env.archive({{"Level\\Haunt1.txt", "HAUNT.TXT", "archive copy", 0x5C}});
  ASSERT_EQ(env.start(), 1);
  struct {
    const char* name;
    const char* bytes;  // null: not opened
    bool member;
  } cases[] = {
      {"level\\haunt1.txt", "archive copy", true},
      {"LEVEL\\HAUNT1.TXT", "archive copy", true},
      {"haunt.txt", "archive copy", true},  // the alias
      // Forward slashes are not the member's name; the disk has the file.
      {"level/haunt1.txt", "disk copy", false},
      {"LEVEL\\Haunt2.TXT", "only on disk", false},
      {"level\\haunt3.txt", nullptr, false},
  };
  for (const auto& c : cases) {
    KO_FILE* file = ko_io_fopen(c.name, "rb");
    if (!c.bytes) {
      EXPECT_EQ(file, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(file, nullptr) << c.name;
    // A nonzero entry marks a file that is an archive member; for a disk file it is 0.
    EXPECT_EQ(file->entry != 0, c.member) << c.name;
    // The record keeps the name as the caller wrote it, not the spelling in the archive or on
    // disk.
    EXPECT_STREQ(file->name, c.name);
    EXPECT_EQ(read_bytes(file, strlen(c.bytes)), c.bytes) << c.name;
    EXPECT_EQ(ko_io_open_count(), 1);
    EXPECT_EQ(ko_io_fclose(file), 0);
  }
  EXPECT_EQ(ko_io_open_count(), 0);
}

// Names that climb out of the directory, name a drive or start at the root are refused. They
// report the same error as a missing file, with the name as detail. x.txt exists, so an opener
// that merely dropped the prefix would be caught.
TEST(FileLayer, RefusedAndMissingNamesOpenNothing) {
  io_env env;
  temp_dir::write("x.txt", "x");
  ASSERT_EQ(env.start_without_archive(), 1);
  for (const char* name : {"..\\x.txt", "C:\\x.txt", "\\x.txt", "/x.txt", "", "missing.txt"}) {
    ko_error_code = -1;
    EXPECT_EQ(ko_io_fopen(name, "rb"), nullptr) << name;
    EXPECT_EQ(ko_error_module, ko_io_module_id());
    EXPECT_EQ(ko_error_code, KO_IO_ERR_OPEN);
    EXPECT_STREQ(ko_error_detail, name);
  }
  EXPECT_EQ(ko_io_fopen(nullptr, "rb"), nullptr);
  EXPECT_EQ(ko_io_fopen("x.txt", nullptr), nullptr);
  // A directory is not a file.
  temp_dir::write("folder/y.txt", "y");
  EXPECT_EQ(ko_io_fopen("folder", "rb"), nullptr);
  EXPECT_EQ(ko_io_open_count(), 0);
  EXPECT_TRUE(boxes().empty());
  // After shutdown the total shows that the failed opens left no records behind.
  env.stop();
  EXPECT_EQ(ko_mem_get_total(), 20);
}

// A member behaves like a file of its own although others lie before and after it in the archive.
TEST(FileLayer, MemberPositionsAreRelativeToTheMember) {
  io_env env;
  const std::string content = all_byte_values(1000);
  env.archive({{"first", "", "0123456789", 1}, {"PIC.PCX", "", content, 0x77}, {"last", "", "z", 2}});
  ASSERT_EQ(env.start(), 1);
  KO_FILE* file = ko_io_fopen("pic.pcx", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ko_io_ftell(file), 0);
  // 768 bytes before the end of 1000 is position 232. Reading 767 bytes leads to 999, one short of
  // the end, where feof must still be 0.
  EXPECT_EQ(ko_io_fseek(file, -768, SEEK_END), 0);
  EXPECT_EQ(ko_io_ftell(file), 1000 - 768);
  EXPECT_EQ(read_bytes(file, 767), content.substr(232, 767));
  EXPECT_EQ(ko_io_feof(file), 0);  // one byte left
  // The cast is needed because char may be signed, while fgetc gives values from 0 to 255.
  EXPECT_EQ(ko_io_fgetc(file), uint8_t(content[999]));
  // For a member, reaching the end is enough; no failed read is needed first.
  EXPECT_NE(ko_io_feof(file), 0);
  EXPECT_EQ(ko_io_fseek(file, 0, SEEK_SET), 0);
  // Seeking back clears the end state, so the member can be read again.
  EXPECT_EQ(ko_io_feof(file), 0);
  EXPECT_EQ(ko_io_fgetc(file), uint8_t(content[0]));
  // A seek that would overflow the position fails instead.
  EXPECT_NE(ko_io_fseek(file, LONG_MAX, SEEK_END), 0);
  ko_io_fclose(file);
}

TEST(FileLayer, ReadsDescrambleOnlyTheBytesRead) {
  io_env env;
  env.archive({{"A.BIN", "", "abcdef", 0xFF}});
  ASSERT_EQ(env.start(), 1);
  KO_FILE* file = ko_io_fopen("a.bin", "rb");
  ASSERT_NE(file, nullptr);
  // Reads of a member are not cut at its end: the rest of the archive (table
  // and trailer) follows, then the end of the archive file.
  std::string buffer(4096, '\xEE');
  size_t got = ko_io_fread(buffer.data(), 1, buffer.size(), file);
  // At least one byte beyond the six of the member must arrive, yet less than 100, since the small
  // archive ends soon after.
  EXPECT_GT(got, 6u);
  EXPECT_LT(got, 100u);
  EXPECT_EQ(buffer.substr(0, 6), "abcdef");
  // The read hit the end of the archive early. Descrambling the requested 4096 bytes instead of
  // the got bytes would have changed this untouched part.
  EXPECT_EQ(buffer.substr(got), std::string(4096 - got, '\xEE'));
  EXPECT_EQ(ko_io_fgetc(file), EOF);
  ko_io_fclose(file);
}

TEST(FileLayer, WritingAMemberScramblesItInTheArchive) {
  io_env env;
  env.archive({{"SAVE.DAT", "", "......", 0x5A}});
  ASSERT_EQ(env.start(), 1);
  KO_FILE* file = ko_io_fopen("save.dat", "wb");  // becomes "r+b" on the archive
  ASSERT_NE(file, nullptr);
  ASSERT_NE(file->entry, 0);
  const char text[] = "hello!";
  // The result counts items of two bytes, not bytes: 3 items, 6 bytes.
  EXPECT_EQ(ko_io_fwrite(text, 2, 3, file), 3u);
  // The caller's text must stay readable, so scrambling may not happen in the caller's own buffer.
  EXPECT_STREQ(text, "hello!");
  ko_io_fclose(file);
  file = ko_io_fopen("save.dat", "rb");
  EXPECT_EQ(read_bytes(file, 6), "hello!");
  ko_io_fclose(file);
  // The member is the first in the archive, so its bytes start at offset 0 and can be looked at
  // directly.
  std::string stored = temp_dir::read("TABLEPAK.DAT").substr(0, 6);
  EXPECT_EQ(stored[0], char('h' ^ 0x5A));
}

// The character and text writers store a member's bytes scrambled; a file
// opened for reading refuses them with "Could not write to file".
TEST(FileLayer, CharacterAndTextWriters) {
  struct {
    const char* what;
    const char* name;
    const char* mode;
    bool written;
  } cases[] = {
      {"disk file", "out.txt", "wb", true},
      {"member", "save.dat", "wb", true},
      {"disk file read only", "in.txt", "rb", false},
      {"member read only", "save.dat", "rb", false},
  };
  for (const auto& c : cases) {
    // A new environment for each case restores the six dots, which the read-only cases expect to
    // find unchanged.
    io_env env;
    temp_dir::write("in.txt", "......");
    env.archive({{"SAVE.DAT", "", "......", 0x5A}});
    ASSERT_EQ(env.start(), 1);
    KO_FILE* file = ko_io_fopen(c.name, c.mode);
    ASSERT_NE(file, nullptr) << c.what;
    ko_error_code = -1;
    // Just the low byte counts: 0x1A8 writes and returns 0xA8, as a positive number that cannot be
    // mistaken for EOF.
    EXPECT_EQ(ko_io_fputc(0x1A8, file), c.written ? 0xA8 : EOF) << c.what;
    EXPECT_EQ(ko_io_fputc('b', file), c.written ? 'b' : EOF) << c.what;
    int put = ko_io_fputs("cd\n", file);
    EXPECT_EQ(put >= 0, c.written) << c.what;
    // A successful write leaves the preset -1 alone.
    EXPECT_EQ(ko_error_code, c.written ? -1 : KO_IO_ERR_WRITE) << c.what;
    EXPECT_EQ(ko_io_fclose(file), 0);
    file = ko_io_fopen(c.name, "rb");
    // The literal is split because a hex escape takes in all hex digits that follow, and b, c and
    // d are such digits. Five bytes are compared, as the member still has its sixth dot.
    EXPECT_EQ(read_bytes(file, 5), c.written ? "\xA8" "bcd\n" : ".....") << c.what;
    ko_io_fclose(file);
  }
  // A member read before the write reads the new bytes after it.
  io_env env;
  env.archive({{"SAVE.DAT", "", "......", 0x5A}});
  ASSERT_EQ(env.start(), 1);
  KO_FILE* file = ko_io_fopen("save.dat", "rb");
  EXPECT_EQ(read_bytes(file, 6), "......");
  ko_io_fclose(file);
  file = ko_io_fopen("save.dat", "wb");
  ko_io_fputs("hi", file);
  ko_io_fclose(file);
  file = ko_io_fopen("save.dat", "rb");
  // Writing two characters keeps the rest of the member: opening it with "wb" does not empty it,
  // as it would a disk file.
  EXPECT_EQ(read_bytes(file, 3), "hi.");
  ko_io_fclose(file);
  // The unwritten dot is stored with the same key, so the whole member still descrambles evenly.
  const std::string scrambled = {'h' ^ 0x5A, 'i' ^ 0x5A, '.' ^ 0x5A};
  EXPECT_EQ(temp_dir::read("TABLEPAK.DAT").substr(0, 3), scrambled);
  EXPECT_EQ(ko_io_fputc('x', nullptr), EOF);
  EXPECT_EQ(ko_io_fputs("x", nullptr), EOF);
}

// Lines of a file, as ko_io_fgets(255) gives them until it returns none.
std::vector<std::string> lines_of(const char* name) {
  // An open that fails gives the single line "not opened", which differs from the empty list of an
  // empty file.
  std::vector<std::string> lines;
  KO_FILE* file = ko_io_fopen(name, "rb");
  if (!file) return {"not opened"};
  // One byte goes to the terminator, so a line comes in pieces of at most 254 characters.
  char line[255];
  while (ko_io_fgets(line, sizeof line, file)) lines.emplace_back(line);
  ko_io_fclose(file);
  return lines;
}

// Line ends are dropped from the text. A line of 300 characters is handed out as 254 and then 46,
// and its line end adds no empty line.
TEST(FileLayer, LineEndsFromTheDiskAndFromMembers) {
  const std::string long_line(300, 'q');
  struct {
    std::string bytes;
    std::vector<std::string> disk, member;
  } cases[] = {
      {"a\nb\n", {"a", "b"}, {"a", "b"}},
      {"a\nlast", {"a", "last"}, {"a", "last"}},
      // A member's CR LF gives an empty line after every line.
      {"a\r\nb\r\n", {"a", "b"}, {"a", "", "b", ""}},
      {"a\rb\r", {"a", "b"}, {"a", "b"}},
      {"\n\nx", {"", "", "x"}, {"", "", "x"}},
      {long_line + "\n", {long_line.substr(0, 254), long_line.substr(254)},
       {long_line.substr(0, 254), long_line.substr(254)}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    io_env env;
    temp_dir::write("t.txt", c.bytes);
    // The second member shows that a line stops where its member stops: "a\nlast" must give
    // "last", not "lastmore". With key 0x0D a line feed is stored as 0x07, so line ends can be
    // found only in descrambled bytes.
    env.archive({{"M.TXT", "", c.bytes, 0x0D}, {"NEXT", "", "more\n", 0x0A}});
    ASSERT_EQ(env.start(), 1);
    EXPECT_EQ(lines_of("t.txt"), c.disk) << c.bytes;
    EXPECT_EQ(lines_of("m.txt"), c.member) << c.bytes;
  }
}

TEST(FileLayer, ShortLineBuffers) {
  io_env env;
  temp_dir::write("t.txt", "abc\n");
  ASSERT_EQ(env.start_without_archive(), 1);
  KO_FILE* file = ko_io_fopen("t.txt", "rb");
  char line[4] = "zzz";
  // Size 1 gives null and an empty text but takes nothing from the file, as the next good call
  // still starts at a.
  EXPECT_EQ(ko_io_fgets(line, 1, file), nullptr);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(ko_io_fgets(nullptr, 4, file), nullptr);
  EXPECT_EQ(ko_io_fgets(line, 2, file), line);
  EXPECT_STREQ(line, "a");
  // Room for three characters, but the line end stops it after bc. That line end is used up, so
  // the next call finds the end of the file.
  EXPECT_EQ(ko_io_fgets(line, 4, file), line);
  EXPECT_STREQ(line, "bc");
  EXPECT_EQ(ko_io_fgets(line, 4, file), nullptr);
  ko_io_fclose(file);
}

// The start returns 0 but the layer is usable: without the archive, names are looked up on the
// disk. The alert comes with the report switch off as well.
TEST(FileLayer, AMissingArchiveIsReportedOnceAndTheDiskServes) {
  for (int32_t report : {0, 1}) {
    io_env env;
    env.setup.report = report;
    temp_dir::write("data/texts.txt", "[Application]\n");
    EXPECT_EQ(env.start(), 0);
    ASSERT_EQ(boxes().size(), 1u) << report;
    EXPECT_EQ(boxes()[0].text, "In module File I/O \n\n Could not open file\n\nTABLEPAK.DAT");
    EXPECT_EQ(boxes()[0].caption, "Alert");
    // The 3 asks for both places, archive 1 plus disk 2; the answer 2 means disk only.
    EXPECT_EQ(ko_io_file_exists("DATA\\TEXTS.TXT", 3), 2);
    EXPECT_EQ(boxes().size(), 1u);
  }
}

// A raw archive: body, table bytes (scrambled with key), count, and a trailer.
std::string raw_archive(const std::string& body, const std::string& toc, uint32_t count,
                        uint8_t key = 0) {
  // Builds an archive by hand so that its table can be broken in ways a proper writer would not
  // produce. The table starts right after the body, which is why the body's size serves as its
  // offset. The magic, the offset, the count and the one key byte make up a trailer of 4 + 4 + 4 +
  // 1 = 13 bytes, stored unscrambled. Key 0 leaves the table as given.
  std::string out = body;
  for (char c : toc) out.push_back(char(c ^ key));
  assets::put_u32(out, KO_IO_ARCHIVE_MAGIC);
  assets::put_u32(out, uint32_t(body.size()));
  assets::put_u32(out, count);
  assets::put_u8(out, key);
  return out;
}

std::string entry(const std::string& name, uint32_t offset, uint32_t size) {
  // The name, an empty alias, then 13 bytes of fields. For "N" that is 2 + 1 + 13 = 16 bytes,
  // which is why cutting at 15 removes the last field.
  std::string e = name;
  e.push_back('\0');
  e.push_back('\0');
  assets::put_u32(e, offset);
  assets::put_u32(e, size);
  assets::put_u32(e, 0);
  assets::put_u8(e, 0);
  return e;
}

void patch_u32(std::string& s, size_t at, uint32_t v) {
  // Replaces four bytes in place, so the length stays the same and offsets taken earlier still
  // point to the right fields.
  std::string b;
  assets::put_u32(b, v);
  s.replace(at, 4, b);
}

TEST(FileLayer, DamagedArchivesAreRefused) {
  // Filled with the place of each table entry, so that single fields of an otherwise correct
  // archive can be changed.
  assets::archive_layout layout;
  const std::string good =
      assets::archive_bytes({{"A.TXT", "", "alpha", 3}, {"B.TXT", "", "beta", 4}}, 0, &layout);
  // From here the magic is at 0, the table offset at 4, the count at 8 and the key at 12.
  const size_t trailer = good.size() - 13;
  auto patched = [&](size_t at, uint32_t v) {
    std::string s = good;
    patch_u32(s, at, v);
    return s;
  };
  // Each row breaks one thing. In an entry for B.TXT the offset field is at 7 and the size at 11.
  // The size 0xFFFFFFFF matters because offset plus size, added in 32 bits, wraps to offset - 1
  // and would look as if it were inside the archive.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"shorter than the trailer", good.substr(good.size() - 12)},
      {"truncated trailer", good.substr(0, good.size() - 1)},
      {"bad magic", patched(trailer, 0xBABEFACF)},
      {"table offset at the trailer", patched(trailer + 4, uint32_t(trailer))},
      {"table offset past the end", patched(trailer + 4, uint32_t(good.size() + 100))},
      {"count too large", patched(trailer + 8, 3)},
      {"huge count", patched(trailer + 8, 0xFFFFFFFF)},
      // The second entry's fields start after "B.TXT\0\0".
      {"member past the end", patched(layout.entry_offsets[1] + 7, uint32_t(good.size()))},
      {"member size past the end", patched(layout.entry_offsets[1] + 11, 0x7FFFFFFF)},
      {"member size wraps", patched(layout.entry_offsets[1] + 11, 0xFFFFFFFF)},
      {"unterminated name", raw_archive("body", std::string(20, 'N'), 1)},
      {"unterminated alias", raw_archive("body", std::string("N\0", 2) + std::string(20, 'L'), 1)},
      {"fields cut by the table's end", raw_archive("body", entry("N", 0, 4).substr(0, 15), 1)},
      {"second entry runs off the table",
       raw_archive("body", entry("N", 0, 4) + std::string("M\0", 2) + std::string(13, 'x'), 2)},
  };
  for (const auto& c : cases) {
    io_env env;
    temp_dir::write("TABLEPAK.DAT", c.bytes);
    // The same name is also a member of the good archive, so the answer 2 below proves that the
    // disk alone is serving it.
    temp_dir::write("a.txt", "disk");
    ko_error_code = -1;
    EXPECT_EQ(env.start(), 0) << c.what;
    EXPECT_EQ(ko_error_code, KO_IO_ERR_RESOURCE) << c.what;
    // A damaged archive is recorded without an alert, unlike a missing one.
    EXPECT_TRUE(boxes().empty()) << c.what;
    EXPECT_EQ(ko_io_file_exists("a.txt", 3), 2) << c.what;
    // b.txt exists just as a member, so nothing read from the table before the damage was met may
    // remain in use.
    EXPECT_EQ(ko_io_file_exists("b.txt", 1), 0) << c.what;
    env.stop();
    // Entries already loaded when the damage was found must be freed too.
    EXPECT_EQ(ko_mem_get_total(), 20) << c.what;
  }
  // The undamaged archive and a well-formed raw one load.
  for (const std::string& bytes : {good, raw_archive("body", entry("N", 0, 4), 1, 0x99)}) {
    // Shows that raw_archive and entry build archives the layer accepts, so the rows above fail
    // because of their damage and not because of these helpers. Key 0x99 also tries a scrambled
    // table.
    io_env env;
    temp_dir::write("TABLEPAK.DAT", bytes);
    EXPECT_EQ(env.start(), 1);
  }
}

TEST(FileLayer, ShutdownClosesFilesLeftOpen) {
  for (int32_t report : {0, 1}) {
    io_env env;
    env.setup.report = report;
    temp_dir::write("one.txt", "1");
    env.archive({{"TWO.TXT", "", "2", 9}});
    ASSERT_EQ(env.start(), 1);
    // The returned records are dropped on purpose, leaving the shutdown to close the files and
    // free the records.
    ASSERT_NE(ko_io_fopen("one.txt", "rb"), nullptr);
    ASSERT_NE(ko_io_fopen("two.txt", "rb"), nullptr);
    EXPECT_EQ(ko_io_open_count(), 2);
    ko_error_code = -1;
    env.stop();
    EXPECT_EQ(ko_error_code, KO_IO_ERR_NOT_CLOSED);
    EXPECT_EQ(ko_mem_get_total(), 20);
    if (!report) {
      EXPECT_TRUE(boxes().empty());
      continue;
    }
    // With the switch on there is one summary, then one box per open file in the order they were
    // opened.
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].text, "In module File I/O \n\n One or more files were not closed\n\n");
    EXPECT_EQ(boxes()[1].text, "Name: 'one.txt' File not closed.");
    EXPECT_EQ(boxes()[1].caption, "File I/O Info");
    EXPECT_EQ(boxes()[2].text, "Name: 'two.txt' File not closed.");
  }
}

// Calls on a null file answer with their failure value. feof reports the end, so a loop that reads
// until feof stops.
TEST(FileLayer, RecordsWithoutAFile) {
  io_env env;
  ASSERT_EQ(env.start_without_archive(), 1);
  ko_error_code = -1;
  EXPECT_NE(ko_io_fclose(nullptr), 0);
  EXPECT_EQ(ko_error_code, KO_IO_ERR_NULL_FILE);
  EXPECT_EQ(ko_io_is_open(nullptr), 0);
  EXPECT_EQ(ko_io_file_deinit(nullptr), 0);
  char buffer[4];
  EXPECT_EQ(ko_io_fread(buffer, 1, 4, nullptr), 0u);
  EXPECT_EQ(ko_io_fgetc(nullptr), EOF);
  EXPECT_NE(ko_io_feof(nullptr), 0);
  EXPECT_EQ(ko_io_ftell(nullptr), -1);
}

// The result is the length of the directory part with its last separator. "data\\fonts\\" has 11
// characters and needs 12 bytes; with 11 the call gives -1 and an empty text, never a shortened
// path. A lone leading backslash counts as no directory, while a drive prefix is kept.
TEST(FileLayer, DirectoryPartOfAPath) {
  struct {
    const char* path;
    int size;
    const char* out;
    int result;
  } cases[] = {
      {"data\\fonts\\menu.fnt", 64, "data\\fonts\\", 11},
      {"data\\fonts\\menu.fnt", 12, "data\\fonts\\", 11},
      {"data\\fonts\\menu.fnt", 11, "", -1},
      {"menu.fnt", 64, "", 0},
      {"\\menu.fnt", 64, "", 0},
      {"c:menu.fnt", 64, "c:", 2},
      {"", 64, "", 0},
  };
  io_env env;
  ASSERT_EQ(env.start_without_archive(), 1);
  for (const auto& c : cases) {
    char out[64] = "untouched";
    ko_error_code = -1;
    EXPECT_EQ(ko_io_fgetdir(c.path, out, c.size), c.result) << c.path << " " << c.size;
    EXPECT_STREQ(out, c.out) << c.path << " " << c.size;
    // A path without a directory gives 0 and is no error, so the preset code must remain.
    EXPECT_EQ(ko_error_code, c.result < 0 ? KO_IO_ERR_SMALL_BUFFER : -1);
    if (c.result < 0) {
      EXPECT_STREQ(ko_error_detail, "ko_io_fgetdir (data\\fonts\\menu.fnt)");
    }
  }
  char out[8] = "same";
  EXPECT_EQ(ko_io_fgetdir(nullptr, out, 8), 0);
  EXPECT_EQ(ko_io_fgetdir("a\\b", nullptr, 8), 0);
  EXPECT_EQ(ko_io_fgetdir("a\\b", out, 0), 0);
  // Unlike a buffer that is too small, a null path or size 0 leaves the output alone.
  EXPECT_STREQ(out, "same");
}

// The second argument selects the places to look in, 1 for the archive and 2 for the disk, and the
// result has the bits of those where the name was found. Both together give 3.
TEST(FileLayer, FileExistsTellsArchiveAndDiskApart) {
  io_env env;
  temp_dir::write("disk.txt", "d");
  temp_dir::write("both.txt", "d");
  env.archive({{"ARCHIVE.TXT", "", "a", 1}, {"BOTH.TXT", "", "a", 1}});
  ASSERT_EQ(env.start(), 1);
  EXPECT_EQ(ko_io_file_exists("archive.txt", 3), 1);
  EXPECT_EQ(ko_io_file_exists("disk.txt", 3), 2);
  EXPECT_EQ(ko_io_file_exists("both.txt", 3), 3);
  EXPECT_EQ(ko_io_file_exists("both.txt", 1), 1);
  EXPECT_EQ(ko_io_file_exists("both.txt", 2), 2);
  EXPECT_EQ(ko_io_file_exists("none.txt", 3), 0);
  EXPECT_EQ(ko_io_file_exists(nullptr, 3), 0);
  EXPECT_EQ(ko_io_open_count(), 0);
}

TEST(FileLayer, TheSettingsPathIsTheStartUpDirectoryAndTheName) {
  io_env env;
  // Setup already points to this array, so the name has to be filled in before the start but needs
  // no further assignment.
  std::snprintf(env.settings_name, sizeof env.settings_name, "%s", "Data\\Setup.ini");
  // Creates the folder with a small d, while the settings name says Data, so the put below must
  // find it in spite of the case.
  temp_dir::write("data/keep.txt", "");
  ASSERT_EQ(env.start_without_archive(), 1);

  std::string expected = env.dir.path();
  // The layer hands out paths with backslashes and one at the end, whatever the platform uses.
  for (char& c : expected) {
    if (c == '/') c = '\\';
  }
  expected += '\\';
  EXPECT_EQ(std::string(ko_io_startup_dir()), expected);
  char cwd[KO_IO_DIR_SIZE];
  ko_io_getcwd(cwd, sizeof cwd);
  EXPECT_EQ(std::string(cwd), expected);
  ko_io_getcwd(cwd, 3);  // too small for the directory: empty, never cut
  EXPECT_STREQ(cwd, "");

  const char* path = ko_io_get_ini_path();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path), expected + "Data\\Setup.ini");
  // Compares the pointers, not the text: a second call must return the same string.
  EXPECT_EQ(ko_io_get_ini_path(), path);  // cached

  // The full path works with every opener and writer.
  EXPECT_EQ(ko_io_put_int("Display", "Fullscreen", 1, path), 1);
  EXPECT_EQ(temp_dir::read("data/Setup.ini"), "[Display]\nFullscreen=1\n");
  int32_t value = 0;
  EXPECT_EQ(ko_io_get_int("Display", "Fullscreen", &value, path), 1);
  EXPECT_EQ(value, 1);
  // A full path is never a member's name, so the disk alone answers.
  EXPECT_EQ(ko_io_file_exists(path, 3), 2);
  KO_FILE* file = ko_io_fopen(path, "rb");
  EXPECT_NE(file, nullptr);
  ko_io_fclose(file);
  // The kept settings path belongs to the layer and is freed here; path must not be used after
  // this.
  env.stop();
  EXPECT_EQ(ko_mem_get_total(), 20);
}

TEST(FileLayer, NoSettingsPathWithoutASettingsName) {
  io_env env;
  // Null has to be set by hand, because io_env otherwise passes an empty name.
  env.setup.settings_name = nullptr;
  ASSERT_EQ(env.start_without_archive(), 1);
  EXPECT_EQ(ko_io_get_ini_path(), nullptr);
}

}  // namespace
