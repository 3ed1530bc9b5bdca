// Error registry: every library module registers a name and a message table
// and reports its failures by module id and message code.
#pragma once

#include <cstdint>

struct KO_ERROR_SETUP {
  int32_t report;  // report switch
};

constexpr int KO_ERROR_MAX_MODULES = 100;
constexpr int KO_ERROR_NAME_MAX = 40;
constexpr int KO_ERROR_DETAIL_SIZE = 256;

// The pending report, written by the failing module just before it reports.
// Each thread has its own: a failure is recorded and reported in one step by
// the thread that met it, so the timer thread (the music engine allocates
// there) never overwrites a report the main thread is composing. They stay
// three thread_local variables, outside the registry's records: every module
// and test reads them by these names, and each thread has its own copies, so
// no one record could hold them (core_reset_state empties the caller's).
extern constinit thread_local int32_t ko_error_module;
extern constinit thread_local int32_t ko_error_code;
extern constinit thread_local char ko_error_detail[KO_ERROR_DETAIL_SIZE];

// What the registry shares with its callers. ko_error_init empties the
// registry and with it the count; the override is left as it is.
struct error_state {
  // When non-zero every module reports as if its own switch were on.
  int32_t ko_error_always_report = 0;
  int32_t ko_error_count = 0;  // modules registered
};
extern error_state errors;

// The thread that calls init is the main thread: only it shows boxes.
int ko_error_init(KO_ERROR_SETUP* setup);
int ko_error_deinit();
// texts: message strings indexed by code, closed by a null entry.
int ko_error_add_module(const char* name, const char* const* texts);
// Shows "In module %s \n\n %s\n\n%s" for the pending module and code in an
// "Alert" box, then empties the detail text.
void ko_error_report();
// Shows text in an "Alert" box whatever the switches say.
void ko_error_alert(const char* text);
// On any thread other than the main one, reports and alerts go to the
// platform's debug output instead of a box: a modal box belongs to the main
// thread's window, and the timer thread must never wait on the player.

// The name and message of a registered module (null when out of range).
const char* ko_error_module_name(int32_t id);
const char* ko_error_message(int32_t id, int32_t code);

// The module convention in one call: record module and code, and report when
// the module's switch or the global override is on.
void ko_error_fail(int32_t module, int32_t code, int32_t report_switch);
// Writes one line of detail for the next report (bounded; printf format).
void ko_error_set_detail(const char* format, ...) __attribute__((format(printf, 1, 2)));
