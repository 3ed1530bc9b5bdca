#include "core/ko_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/core_hooks.h"
#include "core/internal/state_parts.h"
#include "platform/plat.h"

constinit thread_local int32_t ko_error_module = 0;
constinit thread_local int32_t ko_error_code = 0;
constinit thread_local char ko_error_detail[KO_ERROR_DETAIL_SIZE] = {};
error_state errors;

namespace {

struct registry_entry {
  char name[KO_ERROR_NAME_MAX + 1];
  const char* const* texts;
};

// What ko_error_init empties. No main thread id until init: before it,
// every caller is taken for the main thread.
struct registry_state {
  registry_entry registry[KO_ERROR_MAX_MODULES] = {};
  KO_ERROR_SETUP* error_setup = nullptr;
  int32_t ko_error_own_id = -1;
  std::thread::id main_thread{};
};
registry_state modules;

// Guards the registry's entries, its count and the main thread's id, which
// the timer thread reads when it reports. A leaf lock: it is never held while
// a box is shown or another module is called.
std::mutex registry_lock;

const char* const error_texts[] = {
    "Warning!  Too many modules in ko_error",
    "Warning!  Module name over 40 characters.  Tisk Tisk.",
    nullptr,
};

int32_t own_switch() { return modules.error_setup ? modules.error_setup->report : 0; }

// Number of messages in a table (up to its closing null entry).
int32_t table_size(const char* const* texts) {
  int32_t n = 0;
  while (texts && texts[n]) ++n;
  return n;
}

bool on_main_thread() {
  std::lock_guard<std::mutex> hold(registry_lock);
  std::thread::id main = modules.main_thread;
  return main == std::thread::id() || main == std::this_thread::get_id();
}

// A box on the main thread; on any other the text goes to the debug output,
// since a modal box there would stall that thread (the timer's) on the player.
void show_alert(const char* text) {
  if (on_main_thread()) {
    core_hook().msgbox(text, "Alert", plat::MB_ICONEXCLAMATION | plat::MB_OK);
    return;
  }
  char line[KO_ERROR_DETAIL_SIZE + 16];
  std::snprintf(line, sizeof line, "Alert: %s\n", text);
  plat::debug_output(line);
}

}  // namespace

int ko_error_init(KO_ERROR_SETUP* setup) {
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    modules = {};
    modules.error_setup = setup;
    modules.main_thread = std::this_thread::get_id();
    errors.ko_error_count = 0;
  }
  ko_error_detail[0] = '\0';
  modules.ko_error_own_id = ko_error_add_module("Error", error_texts);
  return 1;
}

int ko_error_deinit() { return 1; }

int ko_error_add_module(const char* name, const char* const* texts) {
  const char* safe_name = name ? name : "";
  int32_t id = -1;
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    if (errors.ko_error_count < KO_ERROR_MAX_MODULES) {
      registry_entry& entry = modules.registry[errors.ko_error_count];
      std::snprintf(entry.name, sizeof entry.name, "%s", safe_name);
      entry.texts = texts;
      id = errors.ko_error_count++;
    }
  }
  if (id < 0) {
    ko_error_fail(modules.ko_error_own_id, 0, own_switch());
  } else if (std::strlen(safe_name) > KO_ERROR_NAME_MAX) {
    ko_error_fail(modules.ko_error_own_id, 1, own_switch());
  }
  return id;
}

const char* ko_error_module_name(int32_t id) {
  std::lock_guard<std::mutex> hold(registry_lock);
  if (id < 0 || id >= errors.ko_error_count) return nullptr;
  return modules.registry[id].name;
}

const char* ko_error_message(int32_t id, int32_t code) {
  std::lock_guard<std::mutex> hold(registry_lock);
  if (id < 0 || id >= errors.ko_error_count) return nullptr;
  const char* const* texts = modules.registry[id].texts;
  if (code < 0 || code >= table_size(texts)) return nullptr;
  return texts[code];
}

void ko_error_report() {
  const char* name = ko_error_module_name(ko_error_module);
  if (!name) {
    // A module without a registry entry has no table: nothing to show.
    ko_error_detail[0] = '\0';
    return;
  }
  const char* message = ko_error_message(ko_error_module, ko_error_code);
  // The composed report has room for 255 characters; a long detail is cut.
  char text[256];
  std::snprintf(text, sizeof text, "In module %s \n\n %s\n\n%s", name, message ? message : "",
                ko_error_detail);
  ko_error_detail[0] = '\0';
  show_alert(text);
}

void ko_error_alert(const char* text) { show_alert(text ? text : ""); }

void ko_error_fail(int32_t module, int32_t code, int32_t report_switch) {
  ko_error_module = module;
  ko_error_code = code;
  if (report_switch || errors.ko_error_always_report) ko_error_report();
}

void ko_error_set_detail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ko_error_detail, sizeof ko_error_detail, format, args);
  va_end(args);
}

void ko_error_reset_state() {
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    modules = {};
    errors = {};
  }
  ko_error_module = 0;
  ko_error_code = 0;
  ko_error_detail[0] = '\0';
}
