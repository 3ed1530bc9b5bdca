// The whole surface between the game and the machine. Everything the game
// takes from the operating system (time, files by data name, message boxes,
// windows, display, input, sound) comes through here, with the semantics the
// game code expects. Two backends implement it: platform/sdl (the real one)
// and platform/headless (tests); a program links exactly one.
#pragma once

#include <cstdint>
#include <string>

#include "winconst.h"

namespace plat {

// ---------------------------------------------------------------- process and time

// Wrapping 32-bit millisecond count; it does not start at 0. Compare two
// values only through their difference (int32_t(a - b)).
uint32_t tick_ms();
void sleep_ms(uint32_t ms);

// The classic C runtime generator of the original platform, so that a seeded
// game replays the same on every libc: state = state * 214013 + 2531011,
// result (state >> 16) & 0x7FFF. One generator for the main thread's game code.
void srand(uint32_t seed);
int rand();
constexpr int RAND_MAX_VALUE = 0x7FFF;

// Text for a debugger's output channel (not shown to the player).
void debug_output(const char* text);

// Ends the process at once, without any shutdown. The headless backend lets a
// test catch this instead (see headless.h).
[[noreturn]] void exit_process(int code);

// ---------------------------------------------------------------- files

// Turns a data name such as "DATA\TEXTS.TXT" into a real path below the
// current directory: '\' becomes '/', and each component is matched against
// the entries of its directory without regard to case (the first match in
// name order wins; a component with no match is kept as written, so files can
// be created). Drive letters, absolute paths, empty names and '..' components
// are refused: the result is false and out is left empty.
bool resolve_path(const char* name, std::string& out);

// ---------------------------------------------------------------- boxes

// A modal message box. Texts are 8-bit Windows-1252 as the data files hold
// them. Returns the button pressed (IDOK, IDYES, ...). owner may be null.
using window_handle = void*;
int message_box(window_handle owner, const char* text, const char* caption, uint32_t flags);

}  // namespace plat
