// The headless backend's side of windows, menus, dialogs, help and the
// display: scripted input, a configurable desktop, injected failures and a
// record of everything shown.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/headless/headless.h"
#include "platform/internal/common.h"
#include "platform/internal/headless_parts.h"

namespace plat {

namespace {

// at is the tick from which the message is due; backend_pump compares it with the virtual clock.
struct scripted {
  uint32_t at;
  message m;
};

// left counts the calls that still have to fail. At 0 the stored result is ignored.
struct fault {
  hresult result = DD_OK;
  int left = 0;
};

// Must stay above harness in this file: harness's initialiser reads this list, and namespace-scope
// objects are built in order of definition. Five sizes at four depths give 20 modes.
const std::vector<headless::mode> default_modes = [] {
  std::vector<headless::mode> out;
  const uint32_t sizes[][2] = {{320, 200}, {320, 240}, {640, 480}, {800, 600}, {1024, 768}};
  for (auto& s : sizes) {
    for (uint32_t bpp : {8u, 16u, 24u, 32u}) out.push_back({s[0], s[1], bpp, 60, 0});
  }
  return out;
}();

std::vector<detail::mode_desc> modes_of(const std::vector<headless::mode>& list) {
  std::vector<detail::mode_desc> out;
  for (const headless::mode& m : list) out.push_back({m.width, m.height, m.bits_per_pixel, m.refresh_rate, m.caps});
  return out;
}

// What tests script and what the backend recorded: it starts as
// reset_backend puts it back.
struct harness_state {
  std::vector<scripted> script;
  std::map<uint32_t, bool> keys;
  detail::mode_desc desktop{1024, 768, 32, 60, 0};
  rect work{0, 0, 1024, 728};
  std::vector<detail::mode_desc> modes = modes_of(default_modes);
  bool other_instance = false;
  int fronts = 0;
  bool cursor_on = true;
  std::deque<uint32_t> menu_choices;
  int loops = 0;
  std::deque<int32_t> dialog_commands;
  std::vector<headless::dialog_record> dialog_log;
  bool help_viewer = true;
  std::vector<headless::help_record> help_log;
  std::vector<headless::paint_record> paint_log;
  fault faults[detail::call_count_];
  int counts[detail::call_count_] = {};
  std::deque<headless::frame> frame_log;
  uint64_t frames_total = 0;
  size_t frame_keep = 16;
};
harness_state harness;

// FNV-1a taken eight bytes at a time: frames are large.
uint64_t fnv(uint64_t h, const uint8_t* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 0x100000001B3ull;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}
// Splits the value low byte first, so the result doesn't depend on the byte order of the host.
uint64_t fnv_u32(uint64_t h, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  return fnv(h, b, 4);
}
constexpr uint64_t fnv_start = 0xCBF29CE484222325ull;

// True only for an item that a user could pick: it exists, is enabled, and is neither a submenu
// nor a separator.
bool menu_choice_valid(menu_handle menu, uint32_t id) {
  uint32_t state = get_menu_state(menu, id, MF_BYCOMMAND);
  return state != MENU_NO_ITEM && !(state & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR));
}

}  // namespace

// ---------------------------------------------------------------- plat calls of this backend

bool single_instance(const char*) {
  if (!harness.other_instance) return true;
  ++harness.fronts;
  return false;
}

void set_cursor_visible(bool visible) { harness.cursor_on = visible; }

bool help_open(const char* file, uint32_t topic) {
  // Logged before any check, so failed attempts show up in help_calls() too.
  harness.help_log.push_back({file ? file : "", topic, false});
  std::string path;
  if (!harness.help_viewer || !file || !resolve_path(file, path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void help_quit() { harness.help_log.push_back({"", 0, true}); }

// ---------------------------------------------------------------- hooks

namespace detail {

// Moves the due script entries into the message queue. Entries not yet due stay in the script for
// a later pump.
void backend_pump() {
  uint32_t now = tick_ms();
  // The signed difference keeps the order right when the 32-bit tick wraps: with at 0xFFFFFFF0 and
  // now 0x10 the difference is 0x20, so the message is due.
  auto due = [now](const scripted& s) { return static_cast<int32_t>(now - s.at) >= 0; };
  std::vector<scripted> ready;
  for (const scripted& s : harness.script) {
    if (due(s)) ready.push_back(s);
  }
  // Uses the same now as the copying loop, so exactly the copied entries are removed, and this
  // happens before any is posted.
  harness.script.erase(std::remove_if(harness.script.begin(), harness.script.end(), due), harness.script.end());
  // Tests may script messages out of time order. The stable sort keeps messages for the same tick
  // in the order they were scripted.
  std::stable_sort(ready.begin(), ready.end(),
                   [](const scripted& a, const scripted& b) { return static_cast<int32_t>(a.at - b.at) < 0; });
  for (const scripted& s : ready) post_message(s.m.window, s.m.msg, s.m.wp, s.m.lp);
}

void backend_window_created(window_rec&) {}
void backend_window_destroyed(window_rec&) {}
void backend_window_changed(window_rec&) {}
void backend_menu_changed(window_rec&) {}
void backend_dialog_item_changed(window_rec&, uint32_t) {}

// The backend field serves as a foreground mark: it points to its own window in the raised one and
// is null in the other live windows. get_window_state relies on this.
void backend_raise(window_rec& w) {
  for (window_rec* other : live_windows()) other->backend = nullptr;
  w.backend = &w;  // the foreground window
}

// Returns at once with the next scripted choice. The loop is counted even when no choice is
// queued, and a choice that turns out to be invalid is still used up.
uint32_t backend_menu_loop(window_rec& w, uint32_t, lparam) {
  ++harness.loops;
  if (harness.menu_choices.empty()) return 0;
  uint32_t id = harness.menu_choices.front();
  harness.menu_choices.pop_front();
  return menu_choice_valid(w.menu, id) ? id : 0;
}

// Records the dialog first, then drives it by sending commands until it ends. The record therefore
// shows the texts before any scripted command could change them.
void backend_dialog_loop(window_rec& dialog) {
  // A handler may destroy the window while a command is being sent, so the code below looks it up
  // again by handle instead of using the reference.
  window_handle h = handle_of(dialog);
  headless::dialog_record rec;
  rec.name = dialog.dialog->name ? dialog.dialog->name : "";
  rec.caption = dialog.title;
  // item_texts runs parallel to the template's items. If two items share an id, the later text
  // replaces the earlier one in the map.
  for (uint32_t i = 0; i < dialog.dialog->item_count; ++i) rec.items[dialog.dialog->items[i].id] = dialog.item_texts[i];
  rec.window = dialog.r;
  rec.result = 0;
  harness.dialog_log.push_back(rec);
  auto ended = [h] {
    window_rec* w = find(h);
    return !w || w->dialog_ended;
  };
  while (!ended() && !harness.dialog_commands.empty()) {
    // Taken off the queue before sending, because the handler may open another dialog that draws
    // from the same queue.
    int32_t id = harness.dialog_commands.front();
    harness.dialog_commands.pop_front();
    send_message(h, WM_COMMAND, static_cast<wparam>(id), 0);
  }
  // With the script used up, the dialog gets IDOK as its last command. If its handler doesn't end
  // the dialog on that, the next line ends it with 0, so the loop can't hang.
  if (!ended()) send_message(h, WM_COMMAND, IDOK, 0);
  if (!ended()) end_dialog(h, 0);
  if (window_rec* w = find(h)) harness.dialog_log.back().result = w->dialog_result;
}

void backend_screen(int32_t& width, int32_t& height) {
  width = static_cast<int32_t>(harness.desktop.width);
  height = static_cast<int32_t>(harness.desktop.height);
}

void backend_work_area(rect& out) { out = harness.work; }

// The general Shift, Control and Alt codes count as down when either side is down. A query for one
// side looks at that side alone. down checks count first so that a query adds no entry to the map.
bool backend_key_down(uint32_t vk) {
  auto down = [](uint32_t k) { return harness.keys.count(k) && harness.keys[k]; };
  switch (vk) {
    case VK_SHIFT:
      return down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT);
    case VK_CONTROL:
      return down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL);
    case VK_MENU:
      return down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU);
  }
  return down(vk);
}

// Hashes the colours looked up in the palette, not the indices. Two pictures with different
// indices but the same visible colours get the same hash, and row padding has no influence.
void backend_paint_image(window_rec& w, int32_t x, int32_t y, uint32_t width, uint32_t height, const uint8_t* pixels,
                         int32_t pitch, const palette_entry* palette) {
  uint64_t h = fnv_start;
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t col = 0; col < width; ++col) {
      const palette_entry& e = palette[pixels[static_cast<size_t>(row) * pitch + col]];
      uint8_t rgb[3] = {e.red, e.green, e.blue};
      h = fnv(h, rgb, 3);
    }
  }
  harness.paint_log.push_back({handle_of(w), x, y, width, height, h, "", 0, harness.frames_total});
}

void backend_paint_text(window_rec& w, int32_t x, int32_t y, uint32_t colour, const char* text) {
  harness.paint_log.push_back({handle_of(w), x, y, 0, 0, 0, text, colour, harness.frames_total});
}

// Counts the call, then decides whether it fails. After fail_next(call, r, 2) the first two calls
// return r while left goes from 2 to 0, and the third returns DD_OK.
hresult backend_fault(int call) {
  ++harness.counts[call];
  fault& f = harness.faults[call];
  if (f.left <= 0) return DD_OK;
  --f.left;
  return f.result;
}

const std::vector<mode_desc>& backend_modes() { return harness.modes; }
mode_desc backend_desktop_mode() { return harness.desktop; }

// Copies the picture, so the caller may change its pixels and palette afterwards. A palette, when
// given, must have 256 entries.
void backend_show(const shown_picture& p) {
  headless::frame f{};
  // Reuse the oldest frame's memory.
  if (!harness.frame_log.empty() && harness.frame_log.size() >= harness.frame_keep) {
    f.pixels.swap(harness.frame_log.front().pixels);
    harness.frame_log.pop_front();
  }
  f.tick = tick_ms();
  f.cause = static_cast<headless::frame_cause>(p.cause);
  f.width = p.width;
  f.height = p.height;
  f.bits_per_pixel = p.bits_per_pixel;
  // Bytes of visible pixels in a row, without padding: 640 pixels at 24 bits give 1920. The source
  // advances by pitch, the copy by this.
  size_t row = static_cast<size_t>(p.width) * (p.bits_per_pixel / 8);
  f.pixels.resize(row * p.height);
  for (uint32_t y = 0; y < p.height; ++y) {
    std::copy_n(p.pixels + static_cast<size_t>(y) * p.pitch, row, f.pixels.begin() + static_cast<ptrdiff_t>(y * row));
  }
  f.has_palette = p.palette != nullptr;
  if (p.palette) std::copy_n(p.palette, 256, f.palette.begin());
  // The size and depth go in first, so equal bytes in another shape hash differently. Tick and
  // cause are left out, which lets tests compare pictures shown at different times.
  uint64_t h = fnv_u32(fnv_u32(fnv_u32(fnv_start, f.width), f.height), f.bits_per_pixel);
  h = fnv(h, f.pixels.data(), f.pixels.size());
  if (f.has_palette) {
    for (const palette_entry& e : f.palette) {
      uint8_t rgb[3] = {e.red, e.green, e.blue};
      h = fnv(h, rgb, 3);
    }
  }
  f.hash = h;
  harness.frame_log.push_back(std::move(f));
  while (harness.frame_log.size() > harness.frame_keep) harness.frame_log.pop_front();
  // Counts dropped frames too, so it can exceed the length of the log.
  ++harness.frames_total;
}

}  // namespace detail

// ---------------------------------------------------------------- test controls

namespace headless {

void reset_backend() { harness = {}; }

// reset_backend comes last, so anything the earlier steps leave in harness is cleared as well.
void reset() {
  detail::reset_windows();
  detail::destroy_all_menus();
  detail::reset_display();
  detail::reset_resources();
  detail::reset_rand();
  detail::reset_path_lookup();
  reset_process();
  reset_boxes();
  reset_backend();
}

void set_other_instance(bool running) { harness.other_instance = running; }
int front_requests() { return harness.fronts; }

void script_message(uint32_t at_tick, window_handle window, uint32_t msg, wparam wp, lparam lp) {
  harness.script.push_back({at_tick, {window, msg, wp, lp, at_tick}});
}

void set_key_down(uint32_t vk, bool down) { harness.keys[vk] = down; }

// When the window isn't found, out is left untouched.
bool get_window_state(window_handle window, window_state& out) {
  detail::window_rec* w = detail::find(window);
  if (!w) return false;
  out.visible = w->visible;
  out.minimized = w->minimized;
  out.topmost = w->topmost;
  out.foreground = w->backend == w;
  out.style = w->style;
  out.window = w->r;
  out.title = w->title;
  out.paints_pending = w->paint_pending ? 1 : 0;
  return true;
}

// Doesn't stop at the first match: the last one in live_windows order wins. A null class_name
// finds nothing.
window_handle find_window(const char* class_name) {
  window_handle found = nullptr;
  for (detail::window_rec* w : detail::live_windows()) {
    if (class_name && w->class_name == class_name) found = detail::handle_of(*w);
  }
  return found;
}

// Also replaces the work area, so set_work_area has to come after this call. 800 x 600 gives a
// work area of 800 x 560. The list of modes stays as it is.
void set_desktop(uint32_t width, uint32_t height, uint32_t bits_per_pixel) {
  harness.desktop = {width, height, bits_per_pixel, 60, 0};
  harness.work = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height) - 40};
}

void set_work_area(const rect& r) { harness.work = r; }
bool cursor_visible() { return harness.cursor_on; }
std::vector<paint_record>& paints() { return harness.paint_log; }

void script_menu_choice(uint32_t id) { harness.menu_choices.push_back(id); }
int menu_loops() { return harness.loops; }
void script_dialog_command(int32_t id) { harness.dialog_commands.push_back(id); }
std::vector<dialog_record>& dialogs() { return harness.dialog_log; }
void set_help_viewer(bool available) { harness.help_viewer = available; }
std::vector<help_record>& help_calls() { return harness.help_log; }

void set_modes(const std::vector<mode>& list) { harness.modes = modes_of(list); }

// Replaces an earlier fault for the same call instead of adding to it; n = 0 cancels it.
void fail_next(dd_call call, hresult result, int n) {
  harness.faults[static_cast<int>(call)] = {result, n};
}
int call_count(dd_call call) { return harness.counts[static_cast<int>(call)]; }
void lose_surfaces() { detail::lose_all_surfaces(); }

std::deque<frame>& frames() { return harness.frame_log; }
uint64_t frame_count() { return harness.frames_total; }
void set_frame_keep(size_t n) {
  harness.frame_keep = n;
  while (harness.frame_log.size() > harness.frame_keep) harness.frame_log.pop_front();
}

// Reads the packed copy made by backend_show, so a row is exactly width pixels long. Points
// outside the frame give 0, the same value as black.
uint32_t frame::rgb(uint32_t x, uint32_t y) const {
  if (x >= width || y >= height) return 0;
  const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * (bits_per_pixel / 8);
  switch (bits_per_pixel) {
    case 8: {
      if (!has_palette) return 0;
      const palette_entry& e = palette[*p];
      return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
    }
    // Red has 5 bits, green 6 and blue 5. Repeating the top bits at the bottom stretches them to
    // the full range: red 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    case 16: {
      uint32_t v = p[0] | (uint32_t{p[1]} << 8);
      uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
      return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    // 24 and 32 bits both store blue, green, red in that order; a fourth byte is ignored.
    default:
      return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
}

}  // namespace headless

// fail_next and call_count use dd_call values as indices into arrays that backend_fault indexes by
// call_index. This compares only the counts; the order of the two enums has to be kept equal by
// hand.
static_assert(static_cast<int>(headless::dd_call::count_) == detail::call_count_, "dd_call and call_index differ");

}  // namespace plat
