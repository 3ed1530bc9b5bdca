// File layer: data files are opened in the resource archive first, then on
// disk (through plat::resolve_path). Archive members are de-scrambled on read.
// The section/key getters and putters belong to this module too (ko_ini.h).
//
// Paths: data names keep the game's own style (backslashes, any case). The
// start-up directory is kept in that style as well: the real current
// directory with every '/' written as '\' and a trailing '\' (for example
// "\home\game\"), so that ko_io_get_ini_path() gives "\home\game\SETUP.INI".
// Every opener, remover and renamer of this module strips a leading start-up
// directory from the name it is given, so such a full path works like the
// data name relative to the current directory (the game never changes its
// current directory after start-up).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct KO_IO_SETUP {
  int32_t report;
  char* archive_name;   // 55-character buffer, or null to run from disk alone
  char* settings_name;  // 55-character buffer, filled after init
};

struct KO_FILE {
  FILE* fp;
  char* name;
  int32_t open;
  int32_t entry;  // 1-based archive member index; 0 for a disk file
};

constexpr int KO_IO_DIR_SIZE = 260;
// Room of the upper-cased copy of a name made for the archive lookup.
constexpr int KO_IO_LOOKUP_SIZE = 263;
// Size of the archive's trailer: magic, table offset, entry count, table key.
constexpr int KO_IO_TRAILER_SIZE = 13;
constexpr uint32_t KO_IO_ARCHIVE_MAGIC = 0xBABEFACE;

// Message codes of module "File I/O".
enum {
  KO_IO_ERR_MALLOC = 0,
  KO_IO_ERR_OPEN = 1,
  KO_IO_ERR_WRITE = 2,
  KO_IO_ERR_READ = 3,
  KO_IO_ERR_CLOSE = 4,
  KO_IO_ERR_RENAME = 5,
  KO_IO_ERR_REMOVE = 6,
  KO_IO_ERR_NULL_FILE = 7,
  KO_IO_ERR_NOT_CLOSED = 8,
  KO_IO_ERR_RESOURCE = 9,
  KO_IO_ERR_TOC_MEMORY = 10,
  KO_IO_ERR_MEMBER_OPEN = 11,
  KO_IO_ERR_SECTION = 12,
  KO_IO_ERR_KEY = 13,
  KO_IO_ERR_VALUE_SIZE = 14,
  KO_IO_ERR_NO_MEMORY = 15,
  KO_IO_ERR_SMALL_BUFFER = 16,
};

int ko_io_init(KO_IO_SETUP* setup);
int ko_io_deinit();
int32_t ko_io_module_id();
int32_t ko_io_report_switch();
// Records code of module "File I/O" and reports it under the switch.
void ko_io_fail(int32_t code);

KO_FILE* ko_io_file_init();
int ko_io_file_deinit(KO_FILE* file);

KO_FILE* ko_io_fopen(const char* name, const char* mode);
int ko_io_fclose(KO_FILE* file);
size_t ko_io_fread(void* buffer, size_t item_size, size_t item_count, KO_FILE* file);
size_t ko_io_fwrite(const void* buffer, size_t item_size, size_t item_count, KO_FILE* file);
// The byte written (as unsigned char), or EOF with code 2 when the write
// fails. A member's byte is stored XORed with its key.
int ko_io_fputc(int byte, KO_FILE* file);
// Non-negative when the whole text is written, else EOF with code 2.
int ko_io_fputs(const char* text, KO_FILE* file);
int ko_io_fgetc(KO_FILE* file);
char* ko_io_fgets(char* buffer, int n, KO_FILE* file);
int ko_io_fseek(KO_FILE* file, long offset, int origin);
long ko_io_ftell(KO_FILE* file);
int ko_io_feof(KO_FILE* file);
int ko_io_is_open(KO_FILE* file);
int ko_io_fflush(KO_FILE* file);
void ko_io_rewind(KO_FILE* file);

const char* ko_io_get_ini_path();
void ko_io_getcwd(char* buffer, int size);
int ko_io_file_exists(const char* name, int flags);
int ko_io_fgetdir(const char* path, char* out, int out_size);

// The start-up directory remembered at init (ends with a backslash).
const char* ko_io_startup_dir();
// Number of files opened through ko_io_fopen and not yet closed.
int32_t ko_io_open_count();

// Plain disk files, outside the archive and the list of open files (for the
// section/key writer and the disk test of ko_io_file_exists). The name is a
// data name or a full path below the start-up directory. Opening a directory
// fails, as it does on the game's original platform.
bool ko_io_disk_path(const char* name, std::string& path);
FILE* ko_io_disk_fopen(const char* name, const char* mode);
// 0 on success, as the C library's rename and remove.
int ko_io_disk_rename(const char* from, const char* to);
int ko_io_disk_remove(const char* name);
// Replaces the disk file with the bytes, for every writer of a file that
// matters (settings, high scores): they go to a new file beside it, which is
// flushed to the disk, given the old file's permission bits and renamed over
// the old one; then the folder is flushed. 1 on success; on any failure 0,
// the old file as it was and no new file left (code 2 when the write failed,
// 5 when the rename did).
int ko_io_disk_replace(const char* name, const void* bytes, size_t size);
