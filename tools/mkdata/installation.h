// The whole installation tree that mkdata writes.
#pragma once

namespace mkdata {

// Writes every data file below the current directory, in the layout and
// under the names the game opens. False when a file cannot be written.
// The core modules (error, list, memory, string) must be started.
bool write_installation();

}  // namespace mkdata
