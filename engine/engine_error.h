// The engine's small services: the error reporter, the close request, tagged
// allocation, the checked free, and fatal ends of the process.
#pragma once

#include <cstdint>

// Shows "Error: " and the formatted message in a box without a caption, then
// requests the program's close. Returns to the caller. The text is cut to fit
// 500 bytes. Text from data files must go in as an argument, never as format.
void engine_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// engine_error, then the end of the process with the given exit code, without
// the ordinary shutdown.
[[noreturn]] void engine_fatal(int exit_code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Requests the program's close (the front end's quit item).
void engine_request_close();

// A block of the tracking allocator named with the tag, or null after
// "Can't allocate more memory". The block is zeroed.
void* alloc_tagged(int32_t size, const char* tag);
// Frees a block of alloc_tagged; a null block is reported and not freed.
void free_checked(void* block);

// Console text and pauses of the loaders, through the platform.
void engine_console(const char* text);
void engine_pause(uint32_t ms);
