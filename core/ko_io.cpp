#include "core/ko_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "core/core_hooks.h"
#include "core/internal/io_lines.h"
#include "core/internal/state_parts.h"
#include "core/ko_error.h"
#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "core/ko_str.h"
#include "platform/plat.h"

namespace {

const char* const io_texts[] = {
    "malloc failed",
    "Could not open file",
    "Could not write to file",
    "Could not read from file",
    "Could not close file",
    "Could not rename file",
    "Could not remove file",
    "Passed NULL file pointer to ko_io_file_deinit",
    "One or more files were not closed",
    "Could not initialize the resource file",
    "Not enough memory for the resource table of content",
    "Could not open file in the resource",
    "Can't find the section in the string file",
    "Can't find the key in the string file",
    "Size of the key in the string file is greater than the size of the buffer",
    "Not enough free memory",
    "Buffer passed to this function is too small",
    nullptr,
};

// Bytes after an entry's two names: member offset, size, reserved, key.
constexpr uint32_t MEMBER_FIELDS_SIZE = 13;
// The smallest entry: two empty names and the member fields.
constexpr uint32_t MIN_ENTRY_SIZE = 2 + MEMBER_FIELDS_SIZE;

struct KO_IO_TOC_ENTRY {
  char* name;  // upper-cased, inside the table block
  char* alias;
  uint32_t offset;
  uint32_t size;
  uint8_t key;
};

struct KO_IO_TOC {
  uint8_t* table;             // the de-scrambled table bytes
  KO_IO_TOC_ENTRY* entries;   // count + 1 entries; the last is all empty
  int32_t count;
};

// Handles on the archive for reading members. A closed member's handle is
// kept for the next member opened: a table load opens a few hundred members,
// and opening the archive anew each time costs more than reading them.
struct archive_handles {
  std::vector<FILE*> lent;  // held by open members
  std::vector<FILE*> idle;
};

// What the layer holds from ko_io_init to ko_io_deinit, which frees it all
// and puts the record back as it was.
struct io_state {
  KO_IO_SETUP* io_setup = nullptr;
  KO_LIST* open_files = nullptr;
  int32_t open_count = 0;
  char* ini_path = nullptr;
  KO_IO_TOC ko_io_toc = {};
  archive_handles ko_io_handles;
};
io_state io;

// What ko_io_init remembers for the rest of the run: the module id and the
// start-up directory, by which full paths are still taken apart after the
// layer has stopped.
struct startup_state {
  int32_t io_module = -1;
  char startup_dir[KO_IO_DIR_SIZE] = "";
};
startup_state startup;

constexpr size_t MAX_IDLE_HANDLES = 4;

FILE* take_handle(const char* mode) {
  const bool reading = strcmp(mode, "rb") == 0;
  FILE* fp = nullptr;
  if (reading && !io.ko_io_handles.idle.empty()) {
    fp = io.ko_io_handles.idle.back();
    io.ko_io_handles.idle.pop_back();
    clearerr(fp);
  } else {
    fp = ko_io_disk_fopen(io.io_setup->archive_name, mode);
  }
  if (fp && reading) io.ko_io_handles.lent.push_back(fp);
  return fp;
}

// Keeps a member's reading handle for later; false when it is not one.
bool keep_handle(FILE* fp) {
  auto lent = std::find(io.ko_io_handles.lent.begin(), io.ko_io_handles.lent.end(), fp);
  if (lent == io.ko_io_handles.lent.end()) return false;
  io.ko_io_handles.lent.erase(lent);
  if (io.ko_io_handles.idle.size() >= MAX_IDLE_HANDLES) return false;
  io.ko_io_handles.idle.push_back(fp);
  return true;
}

// Closes the kept handles: after a write to the archive their buffers may
// hold old bytes, and at shutdown they go.
void drop_idle_handles() {
  for (FILE* fp : io.ko_io_handles.idle) fclose(fp);
  io.ko_io_handles.idle.clear();
}

bool report_on() { return ko_io_report_switch() != 0 || errors.ko_error_always_report != 0; }

uint32_t get_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void upper_ascii(char* s) {
  for (; *s; ++s) {
    if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
  }
}

void xor_bytes(uint8_t* p, size_t count, uint8_t key) {
  for (size_t i = 0; i < count; ++i) p[i] ^= key;
}

// The table entry of an open member, or null for a disk file.
const KO_IO_TOC_ENTRY* member_of(const KO_FILE* file) {
  if (file->entry <= 0 || file->entry > io.ko_io_toc.count) return nullptr;
  return &io.ko_io_toc.entries[file->entry - 1];
}

// ---------------------------------------------------------------- table of contents

void toc_free() {
  if (io.ko_io_toc.table) ko_mem_free(io.ko_io_toc.table);
  if (io.ko_io_toc.entries) ko_mem_free(io.ko_io_toc.entries);
  io.ko_io_toc = {};
}

// Takes the terminated name at pos of the table block, upper-cases it in
// place and moves pos past its terminator. False when it runs off the table.
bool take_name(uint32_t length, uint32_t& pos, char*& name) {
  uint8_t* start = io.ko_io_toc.table + pos;
  auto* end = static_cast<uint8_t*>(memchr(start, 0, length - pos));
  if (!end) return false;
  name = reinterpret_cast<char*>(start);
  upper_ascii(name);
  pos = uint32_t(end - io.ko_io_toc.table) + 1;
  return true;
}

// Every name must end inside the table, every member inside the archive.
bool toc_parse(uint32_t length, uint32_t count, uint64_t archive_size) {
  uint32_t pos = 0;
  for (uint32_t i = 0; i < count; ++i) {
    KO_IO_TOC_ENTRY& e = io.ko_io_toc.entries[i];
    if (pos >= length || !take_name(length, pos, e.name)) return false;
    if (pos >= length || !take_name(length, pos, e.alias)) return false;
    if (length - pos < MEMBER_FIELDS_SIZE) return false;
    const uint8_t* fields = io.ko_io_toc.table + pos;
    e.offset = get_u32(fields);
    e.size = get_u32(fields + 4);
    e.key = fields[12];
    pos += MEMBER_FIELDS_SIZE;
    if (uint64_t(e.offset) + e.size > archive_size) return false;
  }
  io.ko_io_toc.count = int32_t(count);
  return true;
}

bool toc_read(KO_FILE* file) {
  if (ko_io_fseek(file, 0, SEEK_END) != 0) return false;
  long size = ko_io_ftell(file);
  if (size < KO_IO_TRAILER_SIZE) return false;
  uint8_t trailer[KO_IO_TRAILER_SIZE];
  if (ko_io_fseek(file, size - KO_IO_TRAILER_SIZE, SEEK_SET) != 0 ||
      ko_io_fread(trailer, 1, sizeof trailer, file) != sizeof trailer) {
    return false;
  }
  uint32_t magic = get_u32(trailer);
  uint32_t toc_offset = get_u32(trailer + 4);
  uint32_t count = get_u32(trailer + 8);
  uint8_t table_key = trailer[12];
  uint64_t toc_end = uint64_t(size) - KO_IO_TRAILER_SIZE;
  if (magic != KO_IO_ARCHIVE_MAGIC || toc_offset >= toc_end) return false;
  uint64_t length = toc_end - toc_offset;
  if (length > INT32_MAX || count > length / MIN_ENTRY_SIZE) return false;

  uint64_t array_bytes = (uint64_t(count) + 1) * sizeof(KO_IO_TOC_ENTRY);
  io.ko_io_toc.table = static_cast<uint8_t*>(ko_mem_malloc(int32_t(length)));
  if (array_bytes <= INT32_MAX) {
    io.ko_io_toc.entries = static_cast<KO_IO_TOC_ENTRY*>(ko_mem_malloc(int32_t(array_bytes)));
  }
  if (!io.ko_io_toc.table || !io.ko_io_toc.entries) {
    ko_io_fail(KO_IO_ERR_TOC_MEMORY);
    return false;
  }
  if (ko_io_fseek(file, long(toc_offset), SEEK_SET) != 0 ||
      ko_io_fread(io.ko_io_toc.table, 1, length, file) != length) {
    return false;
  }
  xor_bytes(io.ko_io_toc.table, length, table_key);
  ko_mem_set(io.ko_io_toc.entries, 0, int32_t(array_bytes));
  return toc_parse(uint32_t(length), count, uint64_t(size));
}

int toc_load(const char* archive_name) {
  KO_FILE* file = ko_io_fopen(archive_name, "rb");
  if (!file) {
    // A missing archive is always reported; under the switch the failed open
    // has shown this very report already.
    if (!report_on()) {
      ko_error_set_detail("%s", archive_name);
      ko_error_module = startup.io_module;
      ko_error_code = KO_IO_ERR_OPEN;
      ko_error_report();
    }
    return 0;
  }
  bool usable = toc_read(file);
  ko_io_fclose(file);
  if (!usable) {
    toc_free();
    ko_io_fail(KO_IO_ERR_RESOURCE);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- opening

// The upper-cased copy of a name that members are looked up by; false when
// no table is loaded or the name cannot be any member's name (a name too
// long for the copy cannot be).
bool lookup_name(const char* name, char (&upper)[KO_IO_LOOKUP_SIZE]) {
  if (!io.ko_io_toc.entries || !name || !name[0]) return false;
  if (snprintf(upper, sizeof upper, "%s", name) >= int(sizeof upper)) return false;
  upper_ascii(upper);
  return true;
}

bool entry_matches(const KO_IO_TOC_ENTRY& e, const char* upper) {
  return strcmp(e.name, upper) == 0 || strcmp(e.alias, upper) == 0;
}

// Opens the member whose name or alias is the given name, in its own handle
// on the archive. False when no member of that name could be opened.
bool open_member(KO_FILE* file, const char* name, const char* mode) {
  char upper[KO_IO_LOOKUP_SIZE];
  if (!lookup_name(name, upper)) return false;
  char member_mode[4];
  snprintf(member_mode, sizeof member_mode, "%s", strcmp(mode, "wb") == 0 ? "r+b" : mode);
  for (int32_t i = 0; i < io.ko_io_toc.count; ++i) {
    const KO_IO_TOC_ENTRY& e = io.ko_io_toc.entries[i];
    if (!entry_matches(e, upper)) continue;
    FILE* fp = take_handle(member_mode);
    if (fp && fseek(fp, long(e.offset), SEEK_SET) != 0) {
      if (!keep_handle(fp)) fclose(fp);
      fp = nullptr;
    }
    if (!fp) {
      ko_io_fail(KO_IO_ERR_MEMBER_OPEN);
      continue;
    }
    file->fp = fp;
    file->entry = i + 1;
    return true;
  }
  return false;
}

// Every write through the layer may change what was kept of a file.
void note_write() {
  ko_io_forget_lines();
  drop_idle_handles();
}

// ---------------------------------------------------------------- lines
//
// Bytes are taken without the stream's lock: a file belongs to the main
// thread, and readers take most files a byte at a time.

// Both readers end a line at LF, CR or CR LF (the terminator is not stored)
// or after n - 1 bytes; none at the end before any byte.
char* disk_gets(char* buffer, int n, FILE* fp) {
  int stored = 0;
  bool ended = false;
  while (stored < n - 1) {
    int c = getc_unlocked(fp);
    if (c == EOF) break;
    if (c == '\n') {
      ended = true;
      break;
    }
    if (c == '\r') {
      int next = getc_unlocked(fp);
      if (next != '\n' && next != EOF) ungetc(next, fp);
      ended = true;
      break;
    }
    buffer[stored++] = char(c);
  }
  buffer[stored] = 0;
  return ended || stored > 0 ? buffer : nullptr;
}

// A member's line ends at CR or at LF, so a CR LF pair gives an empty line
// after the line; nothing past the member's end is read.
char* member_gets(char* buffer, int n, KO_FILE* file, const KO_IO_TOC_ENTRY& e) {
  buffer[0] = 0;
  long pos = ko_io_ftell(file);
  if (pos < 0 || uint64_t(pos) >= e.size) return nullptr;
  int stored = 0;
  bool ended = false;
  while (stored < n - 1 && uint64_t(pos) < e.size) {
    int c = getc_unlocked(file->fp);
    if (c == EOF) break;
    ++pos;
    c = uint8_t(c ^ e.key);
    if (c == '\r' || c == '\n') {
      ended = true;
      break;
    }
    buffer[stored++] = char(c);
  }
  buffer[stored] = 0;
  return ended || stored > 0 ? buffer : nullptr;
}

// Writes count bytes XORed with the key, from a copy so the caller's bytes
// stay as they are. The number of bytes written.
size_t write_scrambled(const void* buffer, size_t count, FILE* fp, uint8_t key) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  uint8_t chunk[4096];
  size_t written = 0;
  while (written < count) {
    size_t n = count - written < sizeof chunk ? count - written : sizeof chunk;
    memcpy(chunk, bytes + written, n);
    xor_bytes(chunk, n, key);
    size_t done = fwrite(chunk, 1, n, fp);
    written += done;
    if (done < n) break;
  }
  return written;
}

bool is_directory(FILE* fp) {
  struct stat st;
  return fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------- module

int32_t ko_io_module_id() { return startup.io_module; }
int32_t ko_io_report_switch() { return io.io_setup ? io.io_setup->report : 0; }
void ko_io_fail(int32_t code) { ko_error_fail(startup.io_module, code, ko_io_report_switch()); }
const char* ko_io_startup_dir() { return startup.startup_dir; }
int32_t ko_io_open_count() { return io.open_count; }

int ko_io_init(KO_IO_SETUP* setup) {
  io.io_setup = setup;
  ko_io_forget_lines();
  startup.io_module = ko_error_add_module("File I/O", io_texts);
  ko_list_create(&io.open_files);
  io.open_count = 0;
  ko_io_getcwd(startup.startup_dir, sizeof startup.startup_dir);
  if (!setup || !setup->archive_name) return 1;
  return toc_load(setup->archive_name);
}

int ko_io_deinit() {
  if (io.open_count > 0) {
    ko_io_fail(KO_IO_ERR_NOT_CLOSED);
    ko_list_rewind(io.open_files);
    while (ko_list_has_more(io.open_files)) {
      auto* file = static_cast<KO_FILE*>(ko_list_next(io.open_files));
      if (report_on()) {
        char text[256];
        snprintf(text, sizeof text, "Name: '%s' File not closed.", file->name ? file->name : "");
        core_hook().msgbox(text, "File I/O Info", plat::MB_OK);
      }
      // After a failed close the handle is gone; the second call drops the record.
      if (ko_io_fclose(file) != 0) ko_io_fclose(file);
    }
  }
  ko_list_destroy(io.open_files);
  toc_free();
  drop_idle_handles();
  ko_io_forget_lines();
  if (io.ini_path) ko_mem_free(io.ini_path);
  io = {};
  return 1;
}

// ---------------------------------------------------------------- records

KO_FILE* ko_io_file_init() {
  auto* file = static_cast<KO_FILE*>(ko_mem_malloc(sizeof(KO_FILE)));
  if (!file) {
    ko_io_fail(KO_IO_ERR_MALLOC);
    return nullptr;
  }
  ko_mem_set(file, 0, sizeof(KO_FILE));
  ko_list_append(io.open_files, file);
  return file;
}

int ko_io_file_deinit(KO_FILE* file) {
  if (!file) {
    ko_io_fail(KO_IO_ERR_NULL_FILE);
    return 0;
  }
  if (file->name) ko_str_destroy(file->name);
  ko_list_remove(io.open_files, file);
  ko_mem_free(file);
  return 1;
}

KO_FILE* ko_io_fopen(const char* name, const char* mode) {
  KO_FILE* file = ko_io_file_init();
  if (!file) return nullptr;
  if (name) ko_str_create(&file->name, name, 0);
  if (name && mode && !open_member(file, name, mode)) file->fp = ko_io_disk_fopen(name, mode);
  if (!file->fp) {
    ko_error_set_detail("%s", name ? name : "");
    ko_io_fail(KO_IO_ERR_OPEN);
    ko_io_file_deinit(file);
    return nullptr;
  }
  file->open = 1;
  ++io.open_count;
  return file;
}

int ko_io_fclose(KO_FILE* file) {
  if (!file) {
    ko_io_fail(KO_IO_ERR_NULL_FILE);
    return EOF;
  }
  int result = 0;
  if (file->fp && !keep_handle(file->fp)) {
    // The C library releases the handle even when the close fails.
    result = fclose(file->fp);
  }
  file->fp = nullptr;
  if (result != 0) {
    ko_io_fail(KO_IO_ERR_CLOSE);
    return result;
  }
  ko_io_file_deinit(file);
  --io.open_count;
  return 0;
}

// ---------------------------------------------------------------- reading and writing

size_t ko_io_fread(void* buffer, size_t item_size, size_t item_count, KO_FILE* file) {
  if (!buffer || !file || !file->fp) return 0;
  size_t items = fread(buffer, item_size, item_count, file->fp);
  if (const KO_IO_TOC_ENTRY* e = member_of(file)) {
    xor_bytes(static_cast<uint8_t*>(buffer), items * item_size, e->key);
  }
  return items;
}

size_t ko_io_fwrite(const void* buffer, size_t item_size, size_t item_count, KO_FILE* file) {
  if (!buffer || !file || !file->fp) return 0;
  note_write();
  const KO_IO_TOC_ENTRY* e = member_of(file);
  if (!e) return fwrite(buffer, item_size, item_count, file->fp);
  size_t total;
  if (item_size == 0 || __builtin_mul_overflow(item_size, item_count, &total)) return 0;
  return write_scrambled(buffer, total, file->fp, e->key) / item_size;
}

int ko_io_fputc(int byte, KO_FILE* file) {
  if (!file || !file->fp) return EOF;
  note_write();
  const KO_IO_TOC_ENTRY* e = member_of(file);
  const uint8_t plain = uint8_t(byte);
  if (fputc(e ? plain ^ e->key : plain, file->fp) == EOF) {
    ko_io_fail(KO_IO_ERR_WRITE);
    return EOF;
  }
  return plain;
}

int ko_io_fputs(const char* text, KO_FILE* file) {
  if (!text || !file || !file->fp) return EOF;
  note_write();
  const KO_IO_TOC_ENTRY* e = member_of(file);
  size_t length = strlen(text);
  // A scrambled text may hold zero bytes, so a member's text goes as bytes.
  int result = e ? (write_scrambled(text, length, file->fp, e->key) == length ? 0 : EOF)
                 : fputs(text, file->fp);
  if (result == EOF) ko_io_fail(KO_IO_ERR_WRITE);
  return result;
}

int ko_io_fgetc(KO_FILE* file) {
  if (!file || !file->fp) return EOF;
  int c = getc_unlocked(file->fp);
  const KO_IO_TOC_ENTRY* e = member_of(file);
  if (c != EOF && e) c = uint8_t(c ^ e->key);
  return c;
}

char* ko_io_fgets(char* buffer, int n, KO_FILE* file) {
  if (!buffer || n < 1) return nullptr;
  buffer[0] = 0;
  if (n < 2 || !file || !file->fp) return nullptr;
  const KO_IO_TOC_ENTRY* e = member_of(file);
  return e ? member_gets(buffer, n, file, *e) : disk_gets(buffer, n, file->fp);
}

int ko_io_fseek(KO_FILE* file, long offset, int origin) {
  if (!file || !file->fp) return -1;
  const KO_IO_TOC_ENTRY* e = member_of(file);
  if (!e || (origin != SEEK_SET && origin != SEEK_END)) return fseek(file->fp, offset, origin);
  long base = long(e->offset) + (origin == SEEK_END ? long(e->size) : 0);
  long target;
  if (__builtin_add_overflow(base, offset, &target)) return -1;
  return fseek(file->fp, target, SEEK_SET);
}

long ko_io_ftell(KO_FILE* file) {
  if (!file || !file->fp) return -1;
  long pos = ftell(file->fp);
  const KO_IO_TOC_ENTRY* e = member_of(file);
  if (e && pos >= 0) pos -= long(e->offset);
  return pos;
}

int ko_io_feof(KO_FILE* file) {
  if (!file || !file->fp) return 1;
  const KO_IO_TOC_ENTRY* e = member_of(file);
  if (!e) return feof(file->fp);
  return static_cast<unsigned long>(ko_io_ftell(file)) >= e->size ? 1 : 0;
}

int ko_io_is_open(KO_FILE* file) {
  if (!file) {
    ko_io_fail(KO_IO_ERR_NULL_FILE);
    return 0;
  }
  return file->open;
}

int ko_io_fflush(KO_FILE* file) {
  if (!file || !file->fp) return EOF;
  return fflush(file->fp);
}

void ko_io_rewind(KO_FILE* file) {
  if (!file || !file->fp) return;
  if (const KO_IO_TOC_ENTRY* e = member_of(file)) {
    fseek(file->fp, long(e->offset), SEEK_SET);
    clearerr(file->fp);
  } else {
    rewind(file->fp);
  }
}

// ---------------------------------------------------------------- paths

const char* ko_io_get_ini_path() {
  if (io.ini_path) return io.ini_path;
  if (!io.io_setup || !io.io_setup->settings_name) return nullptr;
  size_t length = strlen(startup.startup_dir) + strlen(io.io_setup->settings_name) + 1;
  if (length <= INT32_MAX) io.ini_path = static_cast<char*>(ko_mem_malloc(int32_t(length)));
  if (!io.ini_path) {
    ko_io_fail(KO_IO_ERR_NO_MEMORY);
    return nullptr;
  }
  snprintf(io.ini_path, length, "%s%s", startup.startup_dir, io.io_setup->settings_name);
  return io.ini_path;
}

// The current directory in the game's path style. A directory that does not
// fit the buffer gives an empty text (a cut path would name another folder).
void ko_io_getcwd(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  buffer[0] = 0;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return;
  for (char* p = cwd; *p; ++p) {
    if (*p == '/') *p = '\\';
  }
  size_t length = strlen(cwd);
  const char* tail = length > 0 && cwd[length - 1] == '\\' ? "" : "\\";
  if (snprintf(buffer, size_t(size), "%s%s", cwd, tail) >= size) buffer[0] = 0;
}

int ko_io_file_exists(const char* name, int flags) {
  if (!name) return 0;
  int result = 0;
  if (flags & 1) {
    if (KO_FILE* file = ko_io_fopen(name, "rb")) {
      if (file->entry != 0) result |= 1;
      ko_io_fclose(file);
    }
  }
  if (flags & 2) {
    if (FILE* fp = ko_io_disk_fopen(name, "rb")) {
      result |= 2;
      fclose(fp);
    }
  }
  return result;
}

int ko_io_fgetdir(const char* path, char* out, int out_size) {
  if (!path || !out || out_size <= 0) return 0;
  int n = 0;
  for (int i = int(strlen(path)) - 1; i > 0; --i) {
    if (path[i] == '\\' || path[i] == ':') {
      n = i + 1;
      break;
    }
  }
  if (n == 0) {
    out[0] = 0;
    return 0;
  }
  if (n >= out_size) {
    out[0] = 0;
    ko_error_set_detail("ko_io_fgetdir (%s)", path);
    ko_io_fail(KO_IO_ERR_SMALL_BUFFER);
    return -1;
  }
  memcpy(out, path, size_t(n));
  out[n] = 0;
  return n;
}

// ---------------------------------------------------------------- plain disk files

bool ko_io_disk_path(const char* name, std::string& path) {
  path.clear();
  if (!name) return false;
  size_t prefix = strlen(startup.startup_dir);
  if (prefix > 0 && strncmp(name, startup.startup_dir, prefix) == 0) name += prefix;
  return plat::resolve_path(name, path);
}

// Modes that may create or change the file.
bool writes(const char* mode) { return strpbrk(mode, "wa+") != nullptr; }

FILE* ko_io_disk_fopen(const char* name, const char* mode) {
  std::string path;
  if (!mode || !ko_io_disk_path(name, path)) {
    errno = EINVAL;
    return nullptr;
  }
  if (writes(mode)) ko_io_forget_lines();
  FILE* fp = fopen(path.c_str(), mode);
  if (fp && is_directory(fp)) {
    fclose(fp);
    errno = EISDIR;
    return nullptr;
  }
  return fp;
}

int ko_io_disk_rename(const char* from, const char* to) {
  std::string from_path, to_path;
  if (!ko_io_disk_path(from, from_path) || !ko_io_disk_path(to, to_path)) return -1;
  ko_io_forget_lines();
  return plat::rename_path(from_path, to_path);
}

int ko_io_disk_remove(const char* name) {
  std::string path;
  if (!ko_io_disk_path(name, path)) return -1;
  ko_io_forget_lines();
  return plat::remove_path(path);
}

int32_t ko_io_member_entry(const char* name) {
  char upper[KO_IO_LOOKUP_SIZE];
  if (!lookup_name(name, upper)) return 0;
  for (int32_t i = 0; i < io.ko_io_toc.count; ++i) {
    if (entry_matches(io.ko_io_toc.entries[i], upper)) return i + 1;
  }
  return 0;
}

void ko_io_reset_state() {
  io = {};
  startup = {};
}
