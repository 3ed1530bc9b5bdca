// File layer: data files are opened in the resource archive first, then on
// disk (through plat::resolve_path). Archive members are de-scrambled on read.
// The section/key getters and putters belong to this module too (ko_ini.h).
#pragma once

#include <cstdint>
#include <cstdio>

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

int ko_io_init(KO_IO_SETUP* setup);
int ko_io_deinit();
int32_t ko_io_module_id();
int32_t ko_io_report_switch();

KO_FILE* ko_io_file_init();
int ko_io_file_deinit(KO_FILE* file);

KO_FILE* ko_io_fopen(const char* name, const char* mode);
int ko_io_fclose(KO_FILE* file);
size_t ko_io_fread(void* buffer, size_t item_size, size_t item_count, KO_FILE* file);
size_t ko_io_fwrite(const void* buffer, size_t item_size, size_t item_count, KO_FILE* file);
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
