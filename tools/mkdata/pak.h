// TABLEPAK.DAT: every data file of the tree as an archive member, named by
// its data name (upper case, backslashes) and scrambled with a key of its
// own. The files stay on disk beside it; the settings and high-score files,
// which the game writes, are never packed.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/archive_writer.h"

namespace mkdata {

constexpr const char* PAK_FILE = "TABLEPAK.DAT";

// The members for every file below the current directory, in name order.
std::vector<assets::archive_member> pak_members();
bool write_pak();

}  // namespace mkdata
