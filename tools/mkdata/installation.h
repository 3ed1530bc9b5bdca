// The whole installation tree that mkdata writes.
#pragma once

namespace mkdata {

// Writes every data file below the current directory, in the layout and
// under the names the game opens. False when a file cannot be written.
bool write_installation();

}  // namespace mkdata
