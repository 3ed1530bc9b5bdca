// Puts all of the core's state back to its starting values: the error
// registry and its switches (and the calling thread's pending report), the
// list and string modules, the allocator's block list and totals, the file
// layer's open files, archive table and kept lines, the start-up record and
// the installed hooks. It forgets, it does not free: stop the core first
// (ko_core_stop) when it runs.
#pragma once

void core_reset_state();
