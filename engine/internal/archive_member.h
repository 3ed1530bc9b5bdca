// What the engine's file readers need to know of an archive member: its
// reads are not cut at its end, so they take its size first.
#pragma once

#include <cstdint>

struct KO_FILE;

// The size of the open file, asked before anything is read from it so that
// no read buffer is thrown away; -1 when it cannot be told. The file is left
// at its start.
int64_t archive_member_size(KO_FILE* file);
