#include "core/ko_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/core_hooks.h"
#include "platform/plat.h"

int32_t ko_error_module = 0;
int32_t ko_error_code = 0;
char ko_error_detail[KO_ERROR_DETAIL_SIZE] = {};
int32_t ko_error_always_report = 0;
int32_t ko_error_count = 0;

namespace {

struct registry_entry {
  char name[KO_ERROR_NAME_MAX + 1];
  const char* const* texts;
};

registry_entry registry[KO_ERROR_MAX_MODULES];
KO_ERROR_SETUP* error_setup = nullptr;
int32_t ko_error_own_id = -1;

const char* const error_texts[] = {
    "Warning!  Too many modules in ko_error",
    "Warning!  Module name over 40 characters.  Tisk Tisk.",
    nullptr,
};

int32_t own_switch() { return error_setup ? error_setup->report : 0; }

// Number of messages in a table (up to its closing null entry).
int32_t table_size(const char* const* texts) {
  int32_t n = 0;
  while (texts && texts[n]) ++n;
  return n;
}

}  // namespace

int ko_error_init(KO_ERROR_SETUP* setup) {
  error_setup = setup;
  std::memset(registry, 0, sizeof registry);
  ko_error_count = 0;
  ko_error_detail[0] = '\0';
  ko_error_own_id = ko_error_add_module("Error", error_texts);
  return 1;
}

int ko_error_deinit() { return 1; }

int ko_error_add_module(const char* name, const char* const* texts) {
  if (ko_error_count >= KO_ERROR_MAX_MODULES) {
    ko_error_fail(ko_error_own_id, 0, own_switch());
    return -1;
  }
  registry_entry& entry = registry[ko_error_count];
  const char* safe_name = name ? name : "";
  std::snprintf(entry.name, sizeof entry.name, "%s", safe_name);
  entry.texts = texts;
  int32_t id = ko_error_count++;
  if (std::strlen(safe_name) > KO_ERROR_NAME_MAX) ko_error_fail(ko_error_own_id, 1, own_switch());
  return id;
}

const char* ko_error_module_name(int32_t id) {
  if (id < 0 || id >= ko_error_count) return nullptr;
  return registry[id].name;
}

const char* ko_error_message(int32_t id, int32_t code) {
  if (id < 0 || id >= ko_error_count) return nullptr;
  const char* const* texts = registry[id].texts;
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
  core_hook().msgbox(text, "Alert", plat::MB_ICONEXCLAMATION | plat::MB_OK);
}

void ko_error_alert(const char* text) {
  core_hook().msgbox(text ? text : "", "Alert", plat::MB_ICONEXCLAMATION | plat::MB_OK);
}

void ko_error_fail(int32_t module, int32_t code, int32_t report_switch) {
  ko_error_module = module;
  ko_error_code = code;
  if (report_switch || ko_error_always_report) ko_error_report();
}

void ko_error_set_detail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ko_error_detail, sizeof ko_error_detail, format, args);
  va_end(args);
}
