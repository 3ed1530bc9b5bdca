/*
 * Tests reading and writing key/value entries in text files through the file layer, on disk and in
 * an archive. A test puts the files it needs into a fresh io_env, starts the layer, then checks
 * return values, file content and the global error code, preset to -1 where an untouched code must
 * show. The two case tables hold the matching rule that gets and puts share: the first section or
 * key that begins with the wanted text wins. The last test joins both sides by changing a file in
 * several ways between gets.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <climits>
#include <filesystem>
#include <cstring>
#include <string>

#include "core/ko_error.h"
#include "core/ko_ini.h"
#include "core/ko_io.h"
#include "core/ko_mem.h"
#include "platform/headless/headless.h"
#include "tests/core/io_env.h"

namespace {

using plat::headless::boxes;

// One file text and one lookup in it. The result is the length of what the buffer holds, so a
// value that was cut counts with its shortened length.
struct getter_case {
  const char* what;
  std::string file;
  const char* section;
  const char* key;
  int size;
  // For a row with KO_IO_ERR_VALUE_SIZE this field is ignored, and the test derives the expected
  // text from value_99 and size.
  const char* value;
  int result;
  int code;  // -1: nothing recorded
  // Null skips the plain comparison; that row's long detail is checked apart.
  const char* detail;
};

// Must stay above getter_cases: the table stores its c_str() pointer, and objects of one source
// file are initialised in the order they are defined.
const std::string value_99(99, 'v');

// The value begins one character after the key's length, be that character a separator or not. Msg
// therefore finds Msg_01=a, skips the underscore and gives 01=a; Key = 5 skips the blank and gives
// "= 5". Sizes include the terminator: 99 characters fit in 100 bytes, but 99 bytes keep 98 of
// them.
const getter_case getter_cases[] = {
    {"plain", "[A]\nx=1\nKey=value\n", "A", "Key", 64, "value", 5, -1, ""},
    {"section prefix", "[Demos]\nA=1\n[Demo]\nA=2\n", "Demo", "A", 64, "1", 1, -1, ""},
    {"key prefix", "[S]\nMsg_01=a\nMsg=b\n", "S", "Msg", 64, "01=a", 4, -1, ""},
    {"no closing bracket", "[Setup\nK=v\n", "Setup", "K", 64, "v", 1, -1, ""},
    {"CR LF", "[S]\r\nx=0\r\n\r\nK=v w\r\n", "S", "K", 64, "v w", 3, -1, ""},
    {"CR", "[S]\rx=0\r\rK=v\r", "S", "K", 64, "v", 1, -1, ""},
    {"no line end", "[S]\nK=last", "S", "K", 64, "last", 4, -1, ""},
    {"blanks around the separator", "[S]\nKey = 5\n", "S", "Key", 64, "= 5", 3, -1, ""},
    {"only the key", "[S]\nK\n", "S", "K", 64, "", 0, -1, ""},
    {"key and separator", "[S]\nK=\n", "S", "K", 64, "", 0, -1, ""},
    {"blank lines inside", "[S]\n\nremark\n\nK=1\n", "S", "K", 64, "1", 1, -1, ""},
    {"fits exactly", "[S]\nK=" + value_99 + "\n", "S", "K", 100, value_99.c_str(), 99, -1, ""},
    {"one too long", "[S]\nK=" + value_99 + "\n", "S", "K", 99, "", 98,
     KO_IO_ERR_VALUE_SIZE, nullptr},
    {"key after the next section", "[A]\nx=1\n[B]\nK=2\n", "A", "K", 64, "", 0, KO_IO_ERR_KEY,
     "[A]K"},
    {"missing key", "[A]\nx=1\n", "A", "K", 64, "", 0, KO_IO_ERR_KEY, "[A]K"},
    {"missing section", "[A]\nK=1\n", "B", "K", 64, "", 0, KO_IO_ERR_SECTION, "B"},
    {"case matters", "[a]\nK=1\n", "A", "K", 64, "", 0, KO_IO_ERR_SECTION, "A"},
    {"only the first matching section", "[A]\nx=1\n[A]\nK=1\n", "A", "K", 64, "", 0,
     KO_IO_ERR_KEY, "[A]K"},
};

// Every getter case reads the same from a disk file and from an archive member.
TEST(KeyFiles, GettersFindTheFirstPrefixMatch) {
  for (bool member : {false, true}) {
    for (const getter_case& c : getter_cases) {
      io_env env;
      if (member) {
        // The member's name is in capitals while the lookup below uses small letters, so the row
        // also needs a match that ignores case.
        env.archive({{"DATA\\T.TXT", "", c.file, 0x3C}});
      } else {
        temp_dir::write("data/t.txt", c.file);
      }
      ASSERT_EQ(member ? env.start() : env.start_without_archive(), 1);
      char buffer[128];
      // Filling the buffer first means a missing terminator or an unwritten result shows up as x
      // characters in the comparison.
      std::memset(buffer, 'x', sizeof buffer);
      ko_error_code = -1;
      // Rows with code -1 and an empty detail rely on these two presets: a get that succeeds must
      // leave both as they are.
      ko_error_detail[0] = 0;
      std::string where = std::string(c.what) + (member ? " (member)" : " (disk)");
      EXPECT_EQ(ko_io_get_string(c.section, c.key, buffer, c.size, "data\\t.txt"), c.result)
          << where;
      std::string expected = c.value;
      // A value that is too long is cut, not dropped: with size 99 the buffer must hold 98
      // characters and the terminator.
      if (c.code == KO_IO_ERR_VALUE_SIZE) expected = value_99.substr(0, size_t(c.size) - 1);
      EXPECT_EQ(std::string(buffer), expected) << where;
      EXPECT_EQ(ko_error_code, c.code) << where;
      if (c.detail) {
        EXPECT_STREQ(ko_error_detail, c.detail) << where;
      }
      // The detail carries the whole entry with all 99 characters, although the caller's buffer
      // received one less.
      if (c.code == KO_IO_ERR_VALUE_SIZE) {
        EXPECT_EQ(std::string(ko_error_detail), "[S]K=" + value_99) << where;
      }
      EXPECT_EQ(ko_io_open_count(), 0);
      EXPECT_TRUE(boxes().empty()) << where;
    }
  }
}

// A file that cannot be opened still empties the caller's buffer, so old text is never taken for a
// value. Null names and a null buffer give 0 instead of a crash.
TEST(KeyFiles, GettersWithoutAFileOrABuffer) {
  io_env env;
  temp_dir::write("t.txt", "[S]\nK=1\n");
  ASSERT_EQ(env.start_without_archive(), 1);
  char buffer[8] = "old";
  ko_error_code = -1;
  EXPECT_EQ(ko_io_get_string("S", "K", buffer, sizeof buffer, "none.txt"), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(ko_error_code, KO_IO_ERR_OPEN);
  EXPECT_STREQ(ko_error_detail, "none.txt");
  EXPECT_EQ(ko_io_get_string("S", "K", buffer, sizeof buffer, nullptr), 0);
  EXPECT_EQ(ko_io_get_string(nullptr, "K", buffer, sizeof buffer, "t.txt"), 0);
  EXPECT_EQ(ko_io_get_string("S", nullptr, buffer, sizeof buffer, "t.txt"), 0);
  // Size 0 leaves no room even for a terminator and has its own error, unlike size 1 below, where
  // the value is cut to nothing.
  EXPECT_EQ(ko_io_get_string("S", "K", buffer, 0, "t.txt"), 0);
  EXPECT_EQ(ko_error_code, KO_IO_ERR_SMALL_BUFFER);
  EXPECT_EQ(ko_io_get_string("S", "K", nullptr, 8, "t.txt"), 0);
  EXPECT_EQ(ko_io_get_string("S", "K", buffer, 1, "t.txt"), 0);  // room for the terminator only
  EXPECT_EQ(ko_error_code, KO_IO_ERR_VALUE_SIZE);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(ko_io_open_count(), 0);
  // Stopped by hand because the total can be checked only after shutdown; the destructor's later
  // stop() then finds started false and does nothing.
  env.stop();
  EXPECT_EQ(ko_mem_get_total(), 20);
}

// The result is the length of the value's text, not of the number in it. For "signed= -7x" the
// text is " -7x", so the result is 4 and the number -7. "blanks = 5" leaves "= 5", which does not
// start with a number: result 3, value 0. Integers beyond 32 bits stop at the nearest limit.
TEST(KeyFiles, NumbersFromValues) {
  io_env env;
  temp_dir::write("n.txt",
                  "[N]\nplain=42\nsigned= -7x\nblanks = 5\nempty\nbig=99999999999\n"
                  "small=-99999999999\nf=2.5\nword=abc\n");
  ASSERT_EQ(env.start_without_archive(), 1);
  struct {
    const char* key;
    int32_t value;
    int result;
  } ints[] = {
      {"plain", 42, 2},       {"signed", -7, 4},          {"blanks", 0, 3},
      {"empty", 0, 0},        {"missing", 0, 0},          {"big", INT32_MAX, 11},
      {"small", INT32_MIN, 12}, {"f", 2, 3},
  };
  for (const auto& c : ints) {
    // The odd start value proves that the integer getter writes 0 when the key is missing or has
    // no number; the float getter below differs.
    int32_t out = 1234;
    EXPECT_EQ(ko_io_get_int("N", c.key, &out, "n.txt"), c.result) << c.key;
    EXPECT_EQ(out, c.value) << c.key;
  }
  float f = -1.0f;
  EXPECT_EQ(ko_io_get_float("N", "f", &f, "n.txt"), 3);
  EXPECT_EQ(f, 2.5f);
  f = -1.0f;
  // A result above 0 does not mean a number was found: "word" has three characters of text, yet f
  // keeps its value.
  EXPECT_EQ(ko_io_get_float("N", "word", &f, "n.txt"), 3);
  EXPECT_EQ(ko_io_get_float("N", "missing", &f, "n.txt"), 0);
  EXPECT_EQ(ko_io_get_float("N", "empty", &f, "n.txt"), 0);
  EXPECT_EQ(f, -1.0f);  // left alone when there is no number
  // A null target is accepted, and the length still comes back.
  EXPECT_EQ(ko_io_get_int("N", "plain", nullptr, "n.txt"), 2);
}

// A file before and after a single put. The whole text is compared, so lines that the put should
// not touch are checked as well.
struct putter_case {
  const char* what;
  const char* before;  // null: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

// Puts match by prefix like gets, and the whole matched line is replaced: putting key=3 turns
// key_1=1 into key=3 and leaves the later key=2. A new key goes after the section's last entry,
// ahead of blank lines. A new section gets a blank line before it, even in an empty file. Written
// lines end in LF, also among CR LF lines.
const putter_case putter_cases[] = {
    {"replace in place", "[A]\nx=1\ny=2\n\n[B]\nx=3\n", "A", "x", "9",
     "[A]\nx=9\ny=2\n\n[B]\nx=3\n"},
    {"new key before the blank line", "[A]\nx=1\n\n[B]\n", "A", "k", "v",
     "[A]\nx=1\nk=v\n\n[B]\n"},
    {"new key before the next section", "[A]\nx=1\n[B]\ny=2\n", "A", "k", "v",
     "[A]\nx=1\nk=v\n[B]\ny=2\n"},
    {"new key at the end", "; remark\n[A]\nx=1\n", "A", "k", "v", "; remark\n[A]\nx=1\nk=v\n"},
    {"new file", nullptr, "A", "k", "v", "[A]\nk=v\n"},
    {"new section", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
    {"empty file", "", "B", "k", "v", "\n[B]\nk=v\n"},
    {"key prefix", "[A]\nkey_1=1\nkey=2\n", "A", "key", "3", "[A]\nkey=3\nkey=2\n"},
    {"section prefix", "[Demos]\nx=1\n[Demo]\n", "Demo", "x", "2", "[Demos]\nx=2\n[Demo]\n"},
    {"CR LF lines stay as they are", "[A]\r\nx=1\r\n\r\n[B]\r\n", "A", "k", "v",
     "[A]\r\nx=1\r\nk=v\n\r\n[B]\r\n"},
    {"CR LF entry replaced", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "5", "[A]\r\nx=5\ny=2\r\n"},
    {"last line without line end", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
    {"section line without line end", "[A]", "A", "k", "v", "[A]\nk=v\n"},
    {"empty value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
};

TEST(KeyFiles, PuttersRewriteOneEntry) {
  for (const putter_case& c : putter_cases) {
    io_env env;
    if (c.before) temp_dir::write("Set.ini", c.before);
    // A leftover backup from an earlier run must neither block the put nor survive it.
    temp_dir::write("Set.ini.bak", "stale backup");
    ASSERT_EQ(env.start_without_archive(), 1);
    // An existing file is found whatever the case of its name.
    const char* name = c.before ? "SET.INI" : "Set.ini";
    EXPECT_EQ(ko_io_put_string(c.section, c.key, c.value, name), 1) << c.what;
    EXPECT_EQ(temp_dir::read("Set.ini"), c.after) << c.what;
    // Nothing but the file remains: no backup, no new file beside it.
    EXPECT_EQ(io_env::listing(), std::set<std::string>{"Set.ini"}) << c.what;
    char value[64];
    // Reading back works for the prefix rows too, because the get lands on the same first match
    // that the put replaced.
    EXPECT_EQ(ko_io_get_string(c.section, c.key, value, sizeof value, "set.ini"),
              int(strlen(c.value)))
        << c.what;
  }
}

// Successive puts append to one section in call order, which the text comparison below relies on.
TEST(KeyFiles, PuttersOfNumbers) {
  io_env env;
  ASSERT_EQ(env.start_without_archive(), 1);
  EXPECT_EQ(ko_io_put_int("S", "i", -42, "n.ini"), 1);
  EXPECT_EQ(ko_io_put_int("S", "max", INT32_MIN, "n.ini"), 1);
  EXPECT_EQ(ko_io_put_float("S", "f", 1.5f, "n.ini"), 1);
  // Written out in full this value has 39 digits before the point, so it tries the room for number
  // text.
  EXPECT_EQ(ko_io_put_float("S", "huge", 3.0e38f, "n.ini"), 1);
  std::string text = temp_dir::read("n.ini");
  // Just the first three entries are compared as text: 4 + 6 + 16 + 11 = 37 characters. The huge
  // value is checked by reading it back instead.
  EXPECT_EQ(text.substr(0, 37), "[S]\ni=-42\nmax=-2147483648\nf=1.500000\n");
  float f = 0;
  ko_io_get_float("S", "huge", &f, "n.ini");
  EXPECT_EQ(f, 3.0e38f);
}

// A line break inside a name or value would create extra lines: "1\nB=2" would add a key B, and
// "A\r\n[B]" a section. Such puts, and those with a null argument, return 0 before anything on
// disk changes.
TEST(KeyFiles, PuttersRefuseLineBreaks) {
  io_env env;
  temp_dir::write("a.ini", "[A]\nx=1\n");
  ASSERT_EQ(env.start_without_archive(), 1);
  struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"A", "x", "1\nB=2"}, {"A", "x", "1\r"}, {"A", "x\n", "1"}, {"A\r\n[B]", "x", "1"},
      {nullptr, "x", "1"},  {"A", nullptr, "1"}, {"A", "x", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ko_io_put_string(c.section, c.key, c.value, "a.ini"), 0);
  }
  EXPECT_EQ(ko_io_put_string("A", "x", "2", nullptr), 0);
  EXPECT_EQ(temp_dir::read("a.ini"), "[A]\nx=1\n");
  EXPECT_EQ(io_env::listing(), std::set<std::string>{"a.ini"});
}

TEST(KeyFiles, AFailedWriteLeavesTheFileAsItWas) {
  io_env env;
  temp_dir::write("a.ini", "[A]\nx=1\n");
  ASSERT_EQ(env.start_without_archive(), 1);
  // A folder where the new content must be written: it cannot be created.
  ASSERT_EQ(mkdir("a.ini.new", 0755), 0);
  // The new content goes to a.ini.new first, so the old file is still whole when that step fails.
  EXPECT_EQ(ko_io_put_string("A", "x", "2", "a.ini"), 0);
  EXPECT_EQ(temp_dir::read("a.ini"), "[A]\nx=1\n");
  EXPECT_EQ(ko_io_put_string("A", "x", "2", "b.ini"), 1);  // other files still work
  // A file that cannot be read is not replaced by a fresh one.
  ASSERT_EQ(mkdir("c.ini", 0755), 0);
  EXPECT_EQ(ko_io_put_string("A", "x", "2", "c.ini"), 0);
  // A missing folder: the file cannot be created.
  EXPECT_EQ(ko_io_put_string("A", "x", "2", "nowhere\\d.ini"), 0);
  // The list also shows that the successful put to b.ini left no b.ini.new behind and that the
  // failed ones added nothing.
  EXPECT_EQ(io_env::listing(), (std::set<std::string>{"a.ini", "a.ini.new", "b.ini", "c.ini"}));
  EXPECT_TRUE(boxes().empty());
}

// Gives the permission bits without the file type, or 0 when the file cannot be examined, which
// matches none of the modes expected here.
mode_t mode_of(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
}

// A put replaces the file with a newly written one, so the old mode has to be carried over;
// otherwise a private 0600 file could become readable to others.
TEST(KeyFiles, APutKeepsTheFilesPermissions) {
  for (mode_t mode : {0600, 0640, 0604, 0755}) {
    io_env env;
    temp_dir::write("a.ini", "[A]\nx=1\n");
    // Set with chmod because the mode given when a file is created is narrowed by the process's
    // umask.
    ASSERT_EQ(chmod("a.ini", mode), 0);
    ASSERT_EQ(env.start_without_archive(), 1);
    EXPECT_EQ(ko_io_put_string("A", "x", "2", "A.INI"), 1);
    EXPECT_EQ(temp_dir::read("a.ini"), "[A]\nx=2\n");
    EXPECT_EQ(mode_of("a.ini"), mode) << std::oct << mode;
  }
  io_env env;
  ASSERT_EQ(env.start_without_archive(), 1);
  // Fixes the mask so that the result does not depend on the user's shell: 0666 without 022 is
  // 0644. The old mask returns before the check.
  mode_t mask = umask(022);
  EXPECT_EQ(ko_io_put_string("A", "x", "2", "new.ini"), 1);
  umask(mask);
  EXPECT_EQ(mode_of("new.ini"), 0644u);
}

// A file size limit makes the write of the new content fail halfway, as a
// full disk would.
TEST(KeyFiles, AWriteThatFailsHalfwayLeavesTheOldFile) {
  io_env env;
  temp_dir::write("a.ini", "[A]\nx=1\n");
  ASSERT_EQ(env.start_without_archive(), 1);
  rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // The old file has 8 bytes and stays under the limit; the new text needs 4 + 2 + 100 + 1 = 107
  // and crosses it. The hard limit is left alone, since an ordinary process could not raise it
  // again.
  small.rlim_cur = 16;
  // By default this signal ends the process. Ignored, it lets the write return an error that the
  // put can handle.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ko_error_code = -1;
  int result = ko_io_put_string("A", "x", std::string(100, 'y').c_str(), "a.ini");
  // Limit and handler are restored before the checks, because the limit applies to the whole
  // process, including a test log written to a file.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ko_error_code, KO_IO_ERR_WRITE);
  EXPECT_STREQ(ko_error_detail, "a.ini");
  EXPECT_EQ(temp_dir::read("a.ini"), "[A]\nx=1\n");
  EXPECT_EQ(io_env::listing(), std::set<std::string>{"a.ini"});
}

// Makes a file look as if it was written long ago.
void backdate(const char* path) {
  // Access time first, then modification time.
  timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path, long_ago, 0), 0);
}

// Reads from section A. A missing file or key gives an empty string, which the steps below use as
// the sign that the file is gone.
std::string value_of(const char* key, const char* file_name) {
  char value[64];
  ko_io_get_string("A", key, value, sizeof value, file_name);
  return value;
}

// The getters keep a file's lines between calls; whatever changes the file,
// the next get reads what is there.
TEST(KeyFiles, GettersSeeEveryChangeAtOnce) {
  io_env env;
  temp_dir::write("t.ini", "[A]\nk=1\n");
  backdate("t.ini");
  env.archive({{"T.INI", "", "[A]\nk=archive\n", 0x21}});
  ASSERT_EQ(env.start(), 1);
  // The archive's copy is read first under this name; after the restart without an archive, the
  // same name must give the disk's text, not lines kept from before.
  EXPECT_EQ(value_of("k", "t.ini"), "archive");
  env.stop();
  ASSERT_EQ(env.start_without_archive(), 1);
  EXPECT_EQ(value_of("k", "t.ini"), "1");

  // The steps build on each other and cannot be reordered: the 4 written in place is what comes
  // back after the two renames.
  struct {
    const char* what;
    void (*change)();
    const char* value;  // of k in t.ini afterwards
  } steps[] = {
      {"a put", [] { ko_io_put_string("A", "k", "2", "T.INI"); }, "2"},
      {"another program, same size", [] { temp_dir::write("t.ini", "[A]\nk=3\n"); }, "3"},
      {"another program, in place",
       [] {
         // Offset 6 is the digit in "[A]\nk=3\n", so one byte changes while the size stays the
         // same.
         FILE* fp = fopen("t.ini", "r+b");
         fseek(fp, 6, SEEK_SET);
         fputc('4', fp);
         fclose(fp);
       },
       "4"},
      {"renamed away", [] { ko_io_disk_rename("t.ini", "u.ini"); }, ""},
      {"renamed back", [] { ko_io_disk_rename("U.INI", "t.ini"); }, "4"},
      {"written through the file layer",
       [] {
         KO_FILE* file = ko_io_fopen("t.ini", "wb");
         ko_io_fputs("[A]\nk=5\n", file);
         ko_io_fclose(file);
       },
       "5"},
      {"removed", [] { ko_io_disk_remove("t.ini"); }, ""},
  };
  for (const auto& step : steps) {
    // After "renamed away" there is no t.ini, so the following step starts with the lookup of a
    // missing file as the last thing the getters saw.
    if (std::filesystem::exists("t.ini")) {
      backdate("t.ini");  // kept from here on
      // Read for its effect alone: it makes the getters hold the old lines, so a stale copy would
      // show in the check after the change.
      value_of("k", "t.ini");
    }
    step.change();
    EXPECT_EQ(value_of("k", "t.ini"), step.value) << step.what;
  }
  EXPECT_EQ(ko_io_open_count(), 0);
}

}  // namespace
