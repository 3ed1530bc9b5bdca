// What the two backends share: the window registry and message queue, the
// menu trees, the resource tables and the display device's surfaces live in
// platform/common; each backend supplies the hooks declared at the end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/plat.h"

namespace plat::detail {

// Live objects behind raw handles: a handle is checked before use, and what
// is left at exit is freed with the registry.
template <class T>
struct registry {
  std::map<T*, std::unique_ptr<T>> items;
  T* add() {
    auto p = std::make_unique<T>();
    T* raw = p.get();
    items[raw] = std::move(p);
    return raw;
  }
  bool has(T* p) const { return p && items.count(p) > 0; }
  void remove(T* p) { items.erase(p); }
  void clear() { items.clear(); }
};

// ---------------------------------------------------------------- windows

struct window_rec {
  uint32_t id = 0;
  std::string class_name;
  window_proc proc = nullptr;
  std::string title;
  std::string icon_name;  // the class's icon resource
  uint32_t style = 0;
  rect r{};  // screen coordinates, menu bar included
  menu_handle menu = nullptr;
  bool visible = false;
  bool minimized = false;
  bool topmost = false;
  bool paint_pending = false;
  // Client origin last handed out by client_to_screen: blits to a windowed
  // primary surface are placed relative to it.
  int32_t origin_x = 0, origin_y = 0;
  bool origin_known = false;
  // Dialogs.
  bool is_dialog = false;
  bool dialog_ended = false;
  intptr_t dialog_result = 0;
  const dialog_template* dialog = nullptr;
  std::vector<std::string> item_texts;  // by item index of the template
  void* backend = nullptr;              // the backend's own record
};

window_rec* find(window_handle window);  // null unless a live window
window_handle handle_of(const window_rec& w);
// Live windows in creation order.
std::vector<window_rec*> live_windows();
// The menu bar strip: its height, and how high it is in a window's frame (0
// without a menu, for dialogs, and while the window shows a full-screen page).
constexpr int32_t menu_bar_height = 20;
int32_t menu_strip(const window_rec& w);
// Whether the display shows a full-screen page in the window.
bool fullscreen_page(window_handle window);
// Client size (window rectangle less the menu strip).
void client_size(const window_rec& w, int32_t& width, int32_t& height);
// Appends without the liveness check (the queue's own lock is taken).
void enqueue(window_handle window, uint32_t msg, wparam wp, lparam lp);
void reset_windows();

// Runs the menu bar (see plat.h): entering and leaving messages, the choice.
void run_menu(window_rec& w, uint32_t command, lparam lp);

// ---------------------------------------------------------------- menus

struct menu_item {
  std::string text;
  uint32_t id = 0;
  uint32_t flags = 0;  // MF_*
  menu_handle popup = nullptr;
};
std::vector<menu_item>* items_of(menu_handle menu);  // null for a bad handle
void destroy_all_menus();
// The top-level item whose mnemonic ('&' letter) is ch, without regard to
// case; -1 when none.
int find_mnemonic(menu_handle bar, uint32_t ch);

// ---------------------------------------------------------------- resources

const menu_template* find_menu_template(const char* name, uint16_t language);
const menu_template* first_menu_template(const char* name);
const dialog_template* find_dialog_template(const char* name);
const icon_template* find_icon(const char* name);

// ---------------------------------------------------------------- display

// One view of what became visible, handed to the backend.
struct shown_picture {
  window_handle window;  // the device's window, or the clipper's
  bool fullscreen;       // a flipping page covering the screen
  uint32_t width, height, bits_per_pixel;
  const uint8_t* pixels;  // first visible pixel
  int32_t pitch;
  int32_t client_x, client_y;  // where in the client area the pixels go (window)
  const palette_entry* palette;  // 256 entries at 8 bits, else null
  int cause;  // headless::frame_cause order: blt, unlock, flip, palette
};
void reset_display();
void lose_all_surfaces();

// Index order of headless::dd_call.
enum call_index : int {
  call_create,
  call_set_cooperative_level,
  call_get_caps,
  call_enum_display_modes,
  call_get_display_mode,
  call_set_display_mode,
  call_create_surface,
  call_get_attached_surface,
  call_get_surface_desc,
  call_lock,
  call_blt,
  call_flip,
  call_restore,
  call_create_clipper,
  call_clipper_set_window,
  call_set_clipper,
  call_create_palette,
  call_set_palette,
  call_count_
};

struct mode_desc {
  uint32_t width, height, bits_per_pixel, refresh_rate, caps;
};

// Windows-1252 to UTF-8.
std::string utf8_from_1252(const char* text);

// ---------------------------------------------------------------- resets

// Put the records of platform/common that have no other reset back to their
// start (the others: reset_windows, destroy_all_menus, reset_display). The
// headless backend's reset calls every one of them.
void reset_resources();
void reset_rand();
void reset_path_lookup();

// ---------------------------------------------------------------- backend hooks

// Moves desktop events (and due scripted messages) into the queue.
void backend_pump();
void backend_window_created(window_rec& w);
void backend_window_destroyed(window_rec& w);
// Geometry, style, title or visibility of w changed.
void backend_window_changed(window_rec& w);
void backend_raise(window_rec& w);
void backend_menu_changed(window_rec& w);
// The menu bar loop; returns the chosen command id, 0 when none. command is
// SC_KEYMENU or SC_MOUSEMENU, lp as given to WM_SYSCOMMAND.
uint32_t backend_menu_loop(window_rec& w, uint32_t command, lparam lp);
// The modal part of a dialog, after WM_INITDIALOG: returns when it ended.
void backend_dialog_loop(window_rec& dialog);
void backend_dialog_item_changed(window_rec& dialog, uint32_t index);
void backend_screen(int32_t& width, int32_t& height);
void backend_work_area(rect& out);
bool backend_key_down(uint32_t vk);
void backend_paint_image(window_rec& w, int32_t x, int32_t y, uint32_t width, uint32_t height,
                         const uint8_t* pixels, int32_t pitch, const palette_entry* palette);
void backend_paint_text(window_rec& w, int32_t x, int32_t y, uint32_t colour, const char* text);
// Display.
hresult backend_fault(int call);  // DD_OK unless a test injected a failure
const std::vector<mode_desc>& backend_modes();
mode_desc backend_desktop_mode();
void backend_show(const shown_picture& picture);

}  // namespace plat::detail
