// Windows, window classes and the message queue, shared by both backends.

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "platform/internal/common.h"

namespace plat {

namespace detail {
namespace {

// Guards everything of the record that post_message touches. It stays
// outside the record: a lock is neither copied nor put back.
std::mutex queue_lock;

// The state behind the public window calls. A handle is just an id looked up in the map each time,
// so a stale one finds nothing. Posted messages wait in the queue for peek_message, while sent
// ones go straight to the procedure. Quit and paint are flags that peek_message turns into
// messages once the queue is empty. No window procedure is called with queue_lock held, so
// procedures may call back into these functions.
struct windowing_state {
  std::deque<message> queue;
  std::map<uint32_t, std::unique_ptr<window_rec>> windows;
  uint32_t next_id = 0x100;
  bool quit_posted = false;
  int quit_code = 0;

  std::map<std::string, window_class> classes;
  // The name pointers in classes point into these strings.
  std::map<std::string, std::string> class_strings;  // names of icon and menu, kept alive

  // Alt (or F10) went down and nothing else since: its release opens the menu.
  bool menu_key_alone = false;
};
windowing_state windowing;

uint32_t id_of(window_handle window) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)); }

// The caller must hold queue_lock. find takes it itself and would deadlock if called with it held.
window_rec* find_locked(window_handle window) {
  auto it = windowing.windows.find(id_of(window));
  return it == windowing.windows.end() ? nullptr : it->second.get();
}

// Any other key going down clears the mark: after Alt, F4, the release of Alt opens no menu. Key
// releases leave it alone.
void note_key(const message& m) {
  bool is_down = m.msg == WM_KEYDOWN || m.msg == WM_SYSKEYDOWN;
  if (is_down) windowing.menu_key_alone = (m.wp == VK_MENU || m.wp == VK_F10);
}

}  // namespace

// The pointer is good only until the window is destroyed, which any sent message may bring about,
// so callers look the window up again after sending.
window_rec* find(window_handle window) {
  std::lock_guard<std::mutex> hold(queue_lock);
  return find_locked(window);
}

window_handle handle_of(const window_rec& w) { return reinterpret_cast<window_handle>(uintptr_t{w.id}); }

// A snapshot, so callers can walk it without the lock and call functions that take it.
std::vector<window_rec*> live_windows() {
  std::lock_guard<std::mutex> hold(queue_lock);
  std::vector<window_rec*> out;
  for (auto& [id, w] : windowing.windows) out.push_back(w.get());
  return out;
}

// Unlike post_message this does not check the window; peek_message drops messages whose window is
// gone.
void enqueue(window_handle window, uint32_t msg, wparam wp, lparam lp) {
  std::lock_guard<std::mutex> hold(queue_lock);
  windowing.queue.push_back({window, msg, wp, lp, tick_ms()});
}

void reset_windows() {
  std::vector<window_rec*> all = live_windows();
  for (window_rec* w : all) {
    backend_window_destroyed(*w);
    // Done before the lock is taken, because destroy_menu calls live_windows, which locks too. The
    // procedures get no WM_DESTROY here.
    if (w->menu) destroy_menu(w->menu);
  }
  std::lock_guard<std::mutex> hold(queue_lock);
  windowing = {};
}

// Dialogs and the window of a fullscreen page have no strip, even with a menu set.
int32_t menu_strip(const window_rec& w) {
  if (!w.menu || w.is_dialog || fullscreen_page(handle_of(w))) return 0;
  return menu_bar_height;
}

void client_size(const window_rec& w, int32_t& width, int32_t& height) {
  width = std::max(0, w.r.right - w.r.left);
  height = std::max(0, w.r.bottom - w.r.top - menu_strip(w));
}

}  // namespace detail

using namespace detail;

bool register_class(const window_class& wc) {
  if (!wc.name || !*wc.name || !wc.proc) return false;
  std::lock_guard<std::mutex> hold(queue_lock);
  // The first registration of a name stands; a second one changes nothing.
  if (windowing.classes.count(wc.name)) return false;
  std::string name = wc.name;
  window_class copy = wc;
  copy.name = nullptr;
  windowing.class_strings[name + "\x01icon"] = wc.icon_name ? wc.icon_name : "";
  windowing.class_strings[name + "\x01menu"] = wc.menu_name ? wc.menu_name : "";
  // The caller's strings may go after this call. Map entries stay where they are as others are
  // added, so these pointers hold.
  copy.icon_name = wc.icon_name ? windowing.class_strings[name + "\x01icon"].c_str() : nullptr;
  copy.menu_name = wc.menu_name ? windowing.class_strings[name + "\x01menu"].c_str() : nullptr;
  windowing.classes[name] = copy;
  return true;
}

window_handle create_window(const char* class_name, const char* title, uint32_t style, int32_t x, int32_t y,
                            int32_t width, int32_t height) {
  window_class wc{};
  {
    std::lock_guard<std::mutex> hold(queue_lock);
    auto it = windowing.classes.find(class_name ? class_name : "");
    if (it == windowing.classes.end()) return nullptr;
    // Copied out, so the lock is free again for the calls below that need it.
    wc = it->second;
  }
  auto w = std::make_unique<window_rec>();
  w->class_name = class_name;
  w->proc = wc.proc;
  w->title = title ? title : "";
  w->icon_name = wc.icon_name ? wc.icon_name : "";
  // Visibility is kept in its own field; get_window_style puts the bit back in.
  w->style = style & ~WS_VISIBLE;
  w->r = {x, y, x + std::max(0, width), y + std::max(0, height)};
  if (wc.menu_name) {
    // The class names no language, so the first menu of that name is used.
    const menu_template* t = first_menu_template(wc.menu_name);
    if (t) w->menu = load_menu(wc.menu_name, t->language);
  }
  window_rec* rec = w.get();
  {
    std::lock_guard<std::mutex> hold(queue_lock);
    rec->id = windowing.next_id++;
    windowing.windows[rec->id] = std::move(w);
  }
  backend_window_created(*rec);
  if (style & WS_VISIBLE) show_window(handle_of(*rec), SW_SHOW);
  return handle_of(*rec);
}

bool destroy_window(window_handle window) {
  window_rec* w = find(window);
  if (!w) return false;
  // Sent while the record still exists, so the procedure can use its window a last time.
  send_message(window, WM_DESTROY, 0, 0);
  w = find(window);  // the procedure may have destroyed it already
  if (!w) return true;
  backend_window_destroyed(*w);
  // This must come before the lock below, which destroy_menu takes by way of live_windows.
  if (w->menu) destroy_menu(w->menu);
  std::lock_guard<std::mutex> hold(queue_lock);
  windowing.windows.erase(w->id);
  return true;
}

bool is_window(window_handle window) { return find(window) != nullptr; }

bool show_window(window_handle window, uint32_t command) {
  window_rec* w = find(window);
  if (!w) return false;
  bool was_visible = w->visible;
  switch (command) {
    case SW_HIDE:
      w->visible = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      w->visible = true;
      w->minimized = true;
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    // There is no maximized state: the window is shown at the rectangle it has.
    case SW_SHOWMAXIMIZED:
      w->visible = true;
      w->minimized = false;
      break;
    default:  // SW_SHOW, SW_SHOWNOACTIVATE: shown in its current state
      w->visible = true;
      break;
  }
  // Only going from hidden to shown calls for a repaint; a visible window keeps its pending state.
  if (w->visible && !was_visible) w->paint_pending = true;
  backend_window_changed(*w);
  return was_visible;
}

bool is_iconic(window_handle window) {
  window_rec* w = find(window);
  return w && w->minimized;
}

bool set_window_pos(window_handle window, window_handle insert_after, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t flags) {
  window_rec* w = find(window);
  if (!w) return false;
  rect old = w->r;
  if (!(flags & SWP_NOMOVE)) {
    // The far edges move first, while left and top still hold the old values. From left 10 and
    // right 110, a move to x 50 gives right 150, then left 50: the width stays 100.
    w->r.right += x - w->r.left;
    w->r.bottom += y - w->r.top;
    w->r.left = x;
    w->r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    w->r.right = w->r.left + std::max(0, width);
    w->r.bottom = w->r.top + std::max(0, height);
  }
  // Any other insert_after clears the topmost state.
  if (!(flags & SWP_NOZORDER)) w->topmost = insert_after == HWND_TOPMOST;
  if (flags & SWP_SHOWWINDOW) {
    if (!w->visible) w->paint_pending = true;
    w->visible = true;
  }
  if (flags & SWP_HIDEWINDOW) w->visible = false;
  backend_window_changed(*w);
  if (!(flags & SWP_NOZORDER)) backend_raise(*w);
  // Compared before anything is sent, since a handler may change the window again. A call that
  // leaves the rectangle as it was sends neither message.
  bool moved = old.left != w->r.left || old.top != w->r.top;
  bool sized = (old.right - old.left) != (w->r.right - w->r.left) || (old.bottom - old.top) != (w->r.bottom - w->r.top);
  if (moved) {
    int32_t cx = 0, cy = 0;
    client_to_screen(window, cx, cy);
    send_message(window, WM_MOVE, 0, make_lparam(cx, cy));
  }
  if (sized) {
    int32_t cw = 0, ch = 0;
    // The WM_MOVE handler may have destroyed the window; the WM_SIZE below then reaches nobody.
    if ((w = find(window))) {
      client_size(*w, cw, ch);
      w->paint_pending = true;
    }
    send_message(window, WM_SIZE, SIZE_RESTORED, make_lparam(cw, ch));
  }
  return true;
}

bool bring_window_to_top(window_handle window) {
  window_rec* w = find(window);
  if (!w) return false;
  backend_raise(*w);
  return true;
}

bool set_foreground_window(window_handle window) { return bring_window_to_top(window); }

uint32_t get_window_style(window_handle window) {
  window_rec* w = find(window);
  if (!w) return 0;
  return w->style | (w->visible ? WS_VISIBLE : 0);
}

uint32_t set_window_style(window_handle window, uint32_t style) {
  window_rec* w = find(window);
  if (!w) return 0;
  uint32_t old = get_window_style(window);
  // WS_VISIBLE in style has no effect here; showing and hiding go through show_window or
  // set_window_pos.
  w->style = style & ~WS_VISIBLE;
  backend_window_changed(*w);
  return old;
}

bool set_window_text(window_handle window, const char* text) {
  window_rec* w = find(window);
  if (!w) return false;
  w->title = text ? text : "";
  backend_window_changed(*w);
  return true;
}

bool get_window_text(window_handle window, std::string& out) {
  window_rec* w = find(window);
  if (!w) return false;
  out = w->title;
  return true;
}

bool get_window_rect(window_handle window, rect& out) {
  window_rec* w = find(window);
  if (!w) return false;
  out = w->r;
  return true;
}

bool get_client_rect(window_handle window, rect& out) {
  window_rec* w = find(window);
  if (!w) return false;
  int32_t cw, ch;
  client_size(*w, cw, ch);
  out = {0, 0, cw, ch};
  return true;
}

bool client_to_screen(window_handle window, int32_t& x, int32_t& y) {
  window_rec* w = find(window);
  if (!w) return false;
  // The origin is also noted in the record. For a window at 100, 50 with a strip of 20, the client
  // point 5, 5 becomes 105, 75.
  w->origin_x = w->r.left;
  w->origin_y = w->r.top + menu_strip(*w);
  w->origin_known = true;
  x += w->origin_x;
  y += w->origin_y;
  return true;
}

bool adjust_window_rect(rect& r, uint32_t, bool has_menu) {
  // Windows have no borders in this geometry, so only the top edge moves.
  if (has_menu) r.top -= menu_bar_height;
  return true;
}

void screen_size(int32_t& width, int32_t& height) { backend_screen(width, height); }
void work_area(rect& out) { backend_work_area(out); }

bool redraw_window(window_handle window, uint32_t flags) {
  window_rec* w = find(window);
  if (!w) return false;
  // Nothing is painted yet: peek_message reports WM_PAINT once the queue is empty and the window
  // visible.
  if (flags & RDW_INVALIDATE) w->paint_pending = true;
  if (flags & RDW_FRAME) backend_menu_changed(*w);
  return true;
}

void begin_paint(window_handle window) {
  // Until the mark is cleared, peek_message keeps reporting WM_PAINT for a visible window.
  if (window_rec* w = find(window)) w->paint_pending = false;
}
void end_paint(window_handle) {}

bool paint_image(window_handle window, int32_t x, int32_t y, uint32_t width, uint32_t height, const uint8_t* pixels,
                 int32_t pitch, const palette_entry* palette) {
  window_rec* w = find(window);
  if (!w || !pixels || !palette || pitch < static_cast<int32_t>(width)) return false;
  backend_paint_image(*w, x, y, width, height, pixels, pitch, palette);
  return true;
}

bool paint_text(window_handle window, int32_t x, int32_t y, uint32_t colour, const char* text) {
  window_rec* w = find(window);
  if (!w || !text) return false;
  backend_paint_text(*w, x, y, colour, text);
  return true;
}

bool post_message(window_handle window, uint32_t msg, wparam wp, lparam lp) {
  std::lock_guard<std::mutex> hold(queue_lock);
  // Checked under the same lock as the push, so the window cannot vanish in between. A null window
  // is accepted.
  if (window && !find_locked(window)) return false;
  windowing.queue.push_back({window, msg, wp, lp, tick_ms()});
  return true;
}

// A flag rather than a queued message, so messages already waiting are delivered first. A later
// call replaces the code.
void post_quit(int code) {
  std::lock_guard<std::mutex> hold(queue_lock);
  windowing.quit_posted = true;
  windowing.quit_code = code;
}

bool peek_message(message& out, uint32_t flags) {
  // Runs before the lock is taken, because enqueue needs that lock to add events.
  backend_pump();
  std::unique_lock<std::mutex> hold(queue_lock);
  while (!windowing.queue.empty()) {
    message m = windowing.queue.front();
    if (m.window && !find_locked(m.window)) {  // its window is gone
      windowing.queue.pop_front();
      continue;
    }
    if (flags & PM_REMOVE) {
      windowing.queue.pop_front();
      // Keys are noted only on removal, so one that is merely looked at does not count.
      note_key(m);
    }
    out = m;
    return true;
  }
  if (windowing.quit_posted) {
    out = {nullptr, WM_QUIT, static_cast<wparam>(windowing.quit_code), 0, tick_ms()};
    if (flags & PM_REMOVE) windowing.quit_posted = false;
    return true;
  }
  // Paint comes last, lowest window id first. PM_REMOVE does not clear the mark; the window's
  // procedure has to do that.
  for (auto& [id, w] : windowing.windows) {
    if (w->paint_pending && w->visible) {
      out = {handle_of(*w), WM_PAINT, 0, 0, tick_ms()};
      return true;
    }
  }
  return false;
}

lresult dispatch_message(const message& m) {
  if (m.msg == WM_QUIT) return 0;
  return send_message(m.window, m.msg, m.wp, m.lp);
}

// Calls the procedure directly, past the queue, and returns its answer; an unknown window yields
// 0.
lresult send_message(window_handle window, uint32_t msg, wparam wp, lparam lp) {
  window_rec* w = find(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, msg, wp, lp);
}

lresult def_window_proc(window_handle window, uint32_t msg, wparam wp, lparam lp) {
  window_rec* w = find(window);
  if (!w) return 0;
  switch (msg) {
    case WM_CLOSE:
      destroy_window(window);
      return 0;
    case WM_PAINT:
      // Lets a procedure that does not paint still end the run of WM_PAINT messages.
      w->paint_pending = false;
      return 0;
    case WM_NCACTIVATE:
      return 1;
    case WM_NCLBUTTONDOWN:
      if (wp == HTMENU) send_message(window, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
      return 0;
    case WM_SYSKEYDOWN:
      if (wp == VK_F4) {
        send_message(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if ((wp >= 'A' && wp <= 'Z') || (wp >= '0' && wp <= '9')) {
        // The key travels in lp, and run_menu looks for an item with that mnemonic.
        send_message(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<lparam>(wp));
      }
      return 0;
    case WM_SYSKEYUP:
      if ((wp == VK_MENU || wp == VK_F10) && windowing.menu_key_alone) {
        // Cleared before the send, which can run the whole menu loop before it returns.
        windowing.menu_key_alone = false;
        send_message(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are no part of the command: 0xF063 is handled as 0xF060.
      switch (wp & 0xFFF0) {
        case SC_CLOSE:
          // Sent as a message, so the program's procedure can keep the window open by handling it.
          send_message(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          show_window(window, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
        case SC_RESTORE:
          show_window(window, SW_RESTORE);
          break;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          if (w->menu) run_menu(*w, static_cast<uint32_t>(wp & 0xFFF0), lp);
          break;
      }
      return 0;
  }
  return 0;
}

bool async_key_down(uint32_t vk) { return backend_key_down(vk); }

}  // namespace plat
