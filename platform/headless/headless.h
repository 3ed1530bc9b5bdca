// Control of the headless backend, for tests: the virtual clock and its
// timers, scripted messages and answers, the desktop and display modes, fault
// injection for the display calls, and the record of what was shown.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/plat.h"

namespace plat::headless {

// Puts every part of the backend and of what the backends share back to its
// start state: no windows, classes, queued messages, menus, timers, display
// devices, resource tables, kept folder listings, scripts, answers, faults
// or records; the default desktop and modes; the random generator as before
// any srand. The clock keeps running, and the exit hook stays set.
void reset();

// ---------------------------------------------------------------- clock and timers

// Virtual clock: tick_ms() returns it; sleep_ms() and advance() move it, and
// every timer due on the way is called, in time order, on the caller's thread.
void set_ticks(uint32_t ms);
void advance(uint32_t ms);

// The next n timer_start calls fail (return 0).
void fail_timer_starts(int n);
int timer_count();  // running timers
// timer_begin_period / timer_end_period calls so far.
int timer_begin_period_calls();
int timer_end_period_calls();

// ---------------------------------------------------------------- process

uint32_t priority_class();  // the last set_priority_class, NORMAL_PRIORITY_CLASS at first
// When set, single_instance() answers false (another copy runs) and counts a
// request to come to the front.
void set_other_instance(bool running);
int front_requests();

// Debug output lines, in order.
std::vector<std::string>& debug_lines();

// exit_process() calls this hook when set; the hook must not return (a test
// typically throws from it or uses a death test instead).
using exit_hook = void (*)(int code);
void set_exit_hook(exit_hook hook);

// ---------------------------------------------------------------- messages and windows

// A message that is posted at the first peek_message once tick_ms() has
// reached at_tick (the player's keys and clicks of a scripted run).
void script_message(uint32_t at_tick, window_handle window, uint32_t msg, wparam wp, lparam lp);
// The state async_key_down() reports for a virtual key.
void set_key_down(uint32_t vk, bool down);

struct window_state {
  bool visible;
  bool minimized;
  bool topmost;
  bool foreground;
  uint32_t style;
  rect window;  // screen coordinates, menu bar included
  std::string title;
  int paints_pending;  // 1 when a WM_PAINT is due
};
bool get_window_state(window_handle window, window_state& out);
// The window last created with that class, null when none lives.
window_handle find_window(const char* class_name);

// The desktop (default 1024 x 768 at 32 bits) and its work area (default: the
// desktop less 40 rows at the bottom). The menu bar is 20 pixels high.
void set_desktop(uint32_t width, uint32_t height, uint32_t bits_per_pixel);
void set_work_area(const rect& r);
constexpr int32_t MENU_BAR_HEIGHT = 20;
bool cursor_visible();

// What paint_image and paint_text drew, in order.
struct paint_record {
  window_handle window;
  int32_t x, y;
  uint32_t width, height;  // 0 for text
  uint64_t hash;           // of the picture's colours; 0 for text
  std::string text;
  uint32_t colour;
  uint64_t frames_before;  // frame_count() when it was drawn: orders paints among frames
};
std::vector<paint_record>& paints();

// ---------------------------------------------------------------- menus, dialogs, help

// Each menu loop takes the front answer: the command id chosen, or 0 for
// Escape. An empty queue answers 0. Greyed or missing ids count as Escape.
void script_menu_choice(uint32_t id);
int menu_loops();

// Each dialog, once its WM_INITDIALOG is done, gets the scripted commands in
// order (WM_COMMAND with the id) until it ends; when none are left it gets
// IDOK. The record holds the dialog as it was after WM_INITDIALOG.
void script_dialog_command(int32_t id);
struct dialog_record {
  std::string name;
  std::string caption;
  std::map<int32_t, std::string> items;  // item id -> text
  rect window;
  intptr_t result;
};
std::vector<dialog_record>& dialogs();

// help_open succeeds when the file exists and a viewer is set (default: yes).
void set_help_viewer(bool available);
struct help_record {
  std::string file;  // as given; "" for help_quit
  uint32_t topic;
  bool quit;
};
std::vector<help_record>& help_calls();

// ---------------------------------------------------------------- boxes

struct box_record {
  std::string text;
  std::string caption;
  uint32_t flags;
};
// Every message box shown, in order. Answers are taken from the front of the
// scripted queue; an empty queue answers IDOK.
std::vector<box_record>& boxes();
void script_box_answer(int answer);
void reset_boxes();

// ---------------------------------------------------------------- display

// The modes enumerated (default: 320x200, 320x240, 640x480, 800x600,
// 1024x768, each at 8, 16, 24 and 32 bits, refresh 60, caps 0). The desktop
// mode is set by set_desktop and should be one of them.
struct mode {
  uint32_t width, height, bits_per_pixel, refresh_rate, caps;
};
void set_modes(const std::vector<mode>& modes);

// The display calls whose failure the game handles.
enum class dd_call {
  create,
  set_cooperative_level,
  get_caps,
  enum_display_modes,
  get_display_mode,
  set_display_mode,
  create_surface,
  get_attached_surface,
  get_surface_desc,
  lock,
  blt,
  flip,
  restore,
  create_clipper,
  clipper_set_window,
  set_clipper,
  create_palette,
  set_palette,
  count_
};
// The next n calls of that kind return result and do nothing else.
void fail_next(dd_call call, hresult result, int n = 1);
// Calls of that kind so far (failed ones included).
int call_count(dd_call call);
// Every surface is lost: lock, blt and flip answer DDERR_SURFACELOST until the
// surface is restored.
void lose_surfaces();

// One picture that became visible: after a blit to or an unlock of a visible
// primary, a flip, or a palette change of a visible 8-bit primary. The
// pixels are the visible part (a windowed primary: the clipper window's
// client area; a full-screen page: the whole mode), packed rows in the
// surface's format.
enum class frame_cause { blt, unlock, flip, palette };
struct frame {
  uint32_t tick;
  frame_cause cause;
  uint32_t width, height, bits_per_pixel;
  std::vector<uint8_t> pixels;
  bool has_palette;  // 8 bits with a palette attached
  std::array<palette_entry, 256> palette;
  uint64_t hash;  // of size, depth, pixels and (8 bits) palette
  // The colour at x, y as 0xRRGGBB.
  uint32_t rgb(uint32_t x, uint32_t y) const;
};
// The most recent frames (at most frame_keep of them, default 16), oldest first.
std::deque<frame>& frames();
uint64_t frame_count();  // every frame since the last reset
void set_frame_keep(size_t n);

}  // namespace plat::headless
