/*
 * Measures an open file by seeking to its end, then rewinds it; -1 reports failure.
 */
#include "engine/internal/archive_member.h"

#include <cstdio>

#include "core/ko_io.h"

int64_t archive_member_size(KO_FILE* file) {
  if (ko_io_fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = ko_io_ftell(file);
  if (ko_io_fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}
