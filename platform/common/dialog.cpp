// Modal dialogs built from the resource templates. Shared by both backends;
// the backend shows the dialog and runs its modal part.

#include "platform/internal/common.h"

namespace plat {

using namespace detail;

namespace {

// Runs a modal dialog as one blocking call: the window is built from its template, the caller's
// procedure gets WM_INITDIALOG, and the backend's loop runs until it returns. end_dialog only
// notes a flag and the result in the window record; dialog_box then reads the result and destroys
// the window. Item texts live in that record too, index for index with the template's items.
constexpr const char* dialog_class = "\x01" "dialog";

int item_index(const window_rec& w, int32_t id) {
  if (!w.dialog) return -1;
  for (uint32_t i = 0; i < w.dialog->item_count; ++i) {
    if (w.dialog->items[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

lresult unused_proc(window_handle, uint32_t, wparam, lparam) { return 0; }

}  // namespace

intptr_t dialog_box(const char* template_name, window_handle owner, dialog_proc proc) {
  const dialog_template* t = find_dialog_template(template_name);
  if (!t || !proc) return -1;
  // From the second dialog on the class is already registered; the false this returns is ignored.
  register_class({dialog_class, unused_proc, 0, nullptr, nullptr});
  int32_t sw = 0, sh = 0;
  screen_size(sw, sh);
  int32_t x = (sw - t->width) / 2, y = (sh - t->height) / 2;
  window_handle dlg = create_window(dialog_class, t->caption, WS_POPUP | WS_CAPTION, x, y, t->width, t->height);
  window_rec* w = find(dlg);
  if (!w) return -1;
  w->proc = proc;
  w->is_dialog = true;
  w->dialog = t;
  for (uint32_t i = 0; i < t->item_count; ++i) w->item_texts.emplace_back(t->items[i].text ? t->items[i].text : "");
  if (is_window(owner)) send_message(owner, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<lparam>(dlg));
  proc(dlg, WM_INITDIALOG, 0, 0);
  // The procedure may have ended the dialog or destroyed its window during WM_INITDIALOG, so the
  // record is looked up again and the loop skipped.
  if ((w = find(dlg)) && !w->dialog_ended) {
    show_window(dlg, SW_SHOW);
    backend_dialog_loop(*w);
  }
  intptr_t result = 0;
  // If the window is already gone, its result went with it and the caller gets 0.
  if ((w = find(dlg))) {
    result = w->dialog_result;
    destroy_window(dlg);
  }
  if (is_window(owner)) send_message(owner, WM_ACTIVATE, WA_ACTIVE, 0);
  return result;
}

bool end_dialog(window_handle dialog, intptr_t result) {
  window_rec* w = find(dialog);
  if (!w || !w->is_dialog) return false;
  w->dialog_ended = true;
  w->dialog_result = result;
  return true;
}

bool set_dlg_item_text(window_handle dialog, int32_t id, const char* text) {
  window_rec* w = find(dialog);
  int i = w ? item_index(*w, id) : -1;
  if (i < 0) return false;
  w->item_texts[static_cast<size_t>(i)] = text ? text : "";
  backend_dialog_item_changed(*w, static_cast<uint32_t>(i));
  return true;
}

bool get_dlg_item_text(window_handle dialog, int32_t id, std::string& out) {
  window_rec* w = find(dialog);
  int i = w ? item_index(*w, id) : -1;
  if (i < 0) return false;
  out = w->item_texts[static_cast<size_t>(i)];
  return true;
}

}  // namespace plat
