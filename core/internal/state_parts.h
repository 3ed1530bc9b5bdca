// Resets of the core modules' own records, called by core_reset_state().
#pragma once

void ko_error_reset_state();
void ko_list_reset_state();
void ko_mem_reset_state();
void ko_str_reset_state();
void ko_io_reset_state();
void ko_core_reset_state();
void core_hooks_reset_state();
