// The menu bar, drawn by us: a strip above the client area in a window, and
// over the picture while it is open in full screen. Mouse, Alt or F10 open
// it; arrows, Enter, Escape and the '&' letters move through it.

#include <algorithm>

#include "platform/internal/sdl.h"

namespace plat::sdl {

using namespace detail;

namespace {

// An open menu is a stack of levels, the bar at index 0 and the open popups above it.
// backend_menu_loop builds the stack in a local menu_state and publishes it through the window's
// menu pointer. menu_event finds it there and lets key and mouse change it, and draw_menu paints
// from it. Changes mark the state dirty, which makes the loop compose the window again. The loop
// ends when an item is chosen or the menu is closed, and returns the item's id or 0.
constexpr int bar_h = menu_bar_height;
constexpr int row_h = 20;
constexpr int sep_h = 7;
constexpr int check_w = 22;
constexpr int pad = 8;

const SDL_Color ink{20, 20, 20, 255};
const SDL_Color grey_ink{150, 150, 150, 255};
const SDL_Color lit_ink{255, 255, 255, 255};

struct label {
  std::string text;      // without '&', UTF-8
  std::string shortcut;  // after the tab, UTF-8
};

// A single '&' is dropped, "&&" gives one '&', and the first tab switches from text to shortcut:
// "Save && E&xit", a tab and "Ctrl+Q" become "Save & Exit" and "Ctrl+Q". The marks are removed
// before the conversion, while a character is still one byte.
label label_of(const std::string& raw) {
  std::string text, shortcut;
  bool tab = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\t' && !tab) {
      tab = true;
      continue;
    }
    if (c == '&') {
      if (i + 1 < raw.size() && raw[i + 1] == '&') {
        ++i;
      } else {
        continue;
      }
    }
    (tab ? shortcut : text) += c;
  }
  return {utf8_from_1252(text.c_str()), utf8_from_1252(shortcut.c_str())};
}

// Only the first single '&' counts, and "&&" is passed over. Letters are compared in upper case,
// as key codes use it: in "E&xit" the 'x' (120) becomes 88, the code of the X key.
bool mnemonic_is(const std::string& raw, uint32_t vk) {
  for (size_t i = 0; i + 1 < raw.size(); ++i) {
    if (raw[i] != '&') continue;
    if (raw[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = raw[i + 1];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return static_cast<uint32_t>(static_cast<unsigned char>(c)) == vk;
  }
  return false;
}

// An item with a popup is opened rather than chosen, so it is refused here too.
bool choosable(const menu_item& it) { return !it.popup && !(it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// sel is an index into the menu's items, or -1 for none. rows runs parallel to those items,
// separators included, so a row found by the mouse also names its item.
struct level {
  menu_handle menu;
  int sel;
  SDL_Rect area;
  std::vector<SDL_Rect> rows;
};

}  // namespace

struct menu_state {
  window_rec* window;
  std::vector<level> levels;  // [0] the bar, then the open popups
  bool open = true;
  // Stays 0 when the menu closes without a choice.
  uint32_t chosen = 0;
  bool dirty = true;
};

namespace {

struct menubar_state {
  // While this is set, a second call to backend_menu_loop returns 0, so two menu loops never nest.
  menu_state* in_loop = nullptr;  // the open menu bar's loop
};
menubar_state menubar;

// Measured in the renderer's output, the space the popups are drawn in; 0 when there is no
// renderer.
int window_width(window_rec& w) {
  sdl_window* s = of(w);
  int ww = 0, wh = 0;
  if (s && s->renderer) SDL_GetRendererOutputSize(s->renderer, &ww, &wh);
  return ww;
}
int window_height(window_rec& w) {
  sdl_window* s = of(w);
  int ww = 0, wh = 0;
  if (s && s->renderer) SDL_GetRendererOutputSize(s->renderer, &ww, &wh);
  return wh;
}

std::vector<SDL_Rect> bar_rows(menu_handle bar) {
  std::vector<SDL_Rect> rows;
  std::vector<menu_item>* items = items_of(bar);
  int x = 4;
  for (size_t i = 0; items && i < items->size(); ++i) {
    int w = text_width(label_of((*items)[i].text).text) + 2 * pad;
    // The padding on both sides is part of the row, so neighbouring titles leave no gap for the
    // pointer.
    rows.push_back({x, 0, w, bar_h});
    x += w;
  }
  return rows;
}

// Lays out a popup whose top-left corner should be at x, y.
level popup_level(window_rec& w, menu_handle menu, int x, int y) {
  level l{menu, -1, {}, {}};
  std::vector<menu_item>* items = items_of(menu);
  int text_w = 0, short_w = 0;
  bool any_popup = false;
  // The menu must have an item list; drop and open_sub check that before they call.
  for (const menu_item& it : *items) {
    label lb = label_of(it.text);
    text_w = std::max(text_w, text_width(lb.text));
    short_w = std::max(short_w, text_width(lb.shortcut));
    any_popup |= it.popup != nullptr;
  }
  // The shortcut and arrow columns take room only if some item needs them. With text 80 wide,
  // shortcuts 40 and no arrows: 22 + 80 + (24 + 40) + 16 = 182.
  int width = check_w + text_w + (short_w ? 3 * pad + short_w : 0) + (any_popup ? 3 * pad : 0) + 2 * pad;
  // Starts at 4 for two pixels above and two below the rows; three items and a separator give 4 +
  // 60 + 7 = 71.
  int height = 4;
  for (const menu_item& it : *items) height += (it.flags & MF_SEPARATOR) ? sep_h : row_h;
  // Moved left to fit, but never past the left edge: 200 wide at x 500 in a window of 600 lands at
  // 400.
  x = std::max(0, std::min(x, window_width(w) - width));
  // A popup too tall for the window starts right below the bar and runs off the bottom.
  y = std::max(0, std::min(y, std::max(bar_h, window_height(w) - height)));
  l.area = {x, y, width, height};
  int ry = y + 2;
  for (const menu_item& it : *items) {
    int h = (it.flags & MF_SEPARATOR) ? sep_h : row_h;
    l.rows.push_back({x + 2, ry, width - 4, h});
    ry += h;
  }
  return l;
}

menu_item* item_of(level& l, int index) {
  std::vector<menu_item>* items = items_of(l.menu);
  if (!items || index < 0 || index >= static_cast<int>(items->size())) return nullptr;
  return &(*items)[static_cast<size_t>(index)];
}

int first_row(level& l) {
  std::vector<menu_item>* items = items_of(l.menu);
  for (size_t i = 0; items && i < items->size(); ++i) {
    if (!((*items)[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
  }
  return -1;
}

int step_row(level& l, int dir) {
  std::vector<menu_item>* items = items_of(l.menu);
  int n = items ? static_cast<int>(items->size()) : 0;
  if (n == 0) return -1;
  int i = l.sel;
  for (int tries = 0; tries < n; ++tries) {
    // Wraps at both ends. With four rows, up from 0 gives (0 - 1 + 4) % 4 = 3; with no selection,
    // down gives 0 and up gives 3. Separators are stepped over, greyed items are not.
    i = ((i < 0 && dir < 0) ? n - 1 : (i + dir + n) % n);
    if (!((*items)[static_cast<size_t>(i)].flags & MF_SEPARATOR)) return i;
  }
  return l.sel;
}

// Opens the popup of bar item i (closing any other).
void drop(menu_state& st, int i) {
  st.levels.resize(1);
  level& bar = st.levels[0];
  bar.rows = bar_rows(bar.menu);
  bar.sel = i;
  menu_item* it = item_of(bar, i);
  // A title without a popup is only marked, and the stack stays one level deep. That is why
  // callers look at its size before they select a row in the popup.
  if (it && it->popup && items_of(it->popup)) {
    const SDL_Rect& r = bar.rows[static_cast<size_t>(i)];
    st.levels.push_back(popup_level(*st.window, it->popup, r.x, bar_h));
  }
  st.dirty = true;
}

// Opens the sub-popup of the selected item of level n.
bool open_sub(menu_state& st, size_t n, bool select_first) {
  level& l = st.levels[n];
  menu_item* it = item_of(l, l.sel);
  if (!it || !it->popup || !items_of(it->popup)) return false;
  const SDL_Rect& r = l.rows[static_cast<size_t>(l.sel)];
  // Closes whatever was open beyond level n; the references to level n stay good because the stack
  // only shrinks.
  st.levels.resize(n + 1);
  // Overlaps its parent by 3 pixels. Rows begin 2 pixels below the popup's top, so with the parent
  // row at 60 the popup starts at 58 and its first row is level at 60.
  level sub = popup_level(*st.window, it->popup, l.area.x + l.area.w - 3, r.y - 2);
  if (select_first) sub.sel = first_row(sub);
  // May move the levels in memory, so l and r must not be used after this.
  st.levels.push_back(sub);
  st.dirty = true;
  return true;
}

void choose(menu_state& st, menu_item& it) {
  if (!choosable(it)) return;
  st.chosen = it.id;
  st.open = false;
}

// Enter on the selected row of the deepest popup.
void activate(menu_state& st) {
  if (st.levels.size() == 1) {
    drop(st, std::max(0, st.levels[0].sel));
    // drop leaves the popup without a selection, which suits the mouse; keyboard use needs a row
    // to start from.
    if (st.levels.size() > 1) st.levels.back().sel = first_row(st.levels.back());
    return;
  }
  level& top = st.levels.back();
  menu_item* it = item_of(top, top.sel);
  if (!it) return;
  if (it->popup) {
    open_sub(st, st.levels.size() - 1, true);
  } else {
    choose(st, *it);
  }
}

void move_bar(menu_state& st, int dir) {
  int n = static_cast<int>(items_of(st.levels[0].menu)->size());
  if (n == 0) return;
  bool dropped = st.levels.size() > 1;
  // Adding n keeps the result from going negative: left from title 0 of 5 gives 4.
  int next = (st.levels[0].sel + dir + n) % n;
  if (dropped) {
    drop(st, next);
    if (st.levels.size() > 1) st.levels.back().sel = first_row(st.levels.back());
  } else {
    st.levels[0].sel = next;
  }
  st.dirty = true;
}

void key(menu_state& st, const SDL_KeyboardEvent& e) {
  uint32_t vk = vk_from_sdl(e.keysym.sym, e.keysym.scancode);
  // Good only until the stack changes, so no case may use it after a push or pop.
  level& top = st.levels.back();
  switch (vk) {
    case VK_ESCAPE:
      if (st.levels.size() > 1) {
        st.levels.pop_back();
      } else {
        st.open = false;
      }
      break;
    case VK_MENU:
    case VK_F10:
      st.open = false;
      break;
    case VK_LEFT:
      // Only a sub-popup is closed by Left; from the bar or its own popup the key goes to the
      // neighbouring title.
      if (st.levels.size() > 2) {
        st.levels.pop_back();
      } else {
        move_bar(st, -1);
      }
      break;
    case VK_RIGHT:
      // A row without a sub-popup makes open_sub return false, and the key then moves along the
      // bar.
      if (st.levels.size() < 2 || !open_sub(st, st.levels.size() - 1, true)) move_bar(st, 1);
      break;
    case VK_UP:
    case VK_DOWN:
      if (st.levels.size() == 1) {
        activate(st);
      } else {
        top.sel = step_row(top, vk == VK_UP ? -1 : 1);
        st.levels.resize(st.levels.size());
      }
      break;
    case VK_RETURN:
    case VK_SPACE:
      activate(st);
      break;
    default: {
      std::vector<menu_item>* items = items_of(top.menu);
      for (size_t i = 0; items && i < items->size(); ++i) {
        if (!mnemonic_is((*items)[i].text, vk)) continue;
        top.sel = static_cast<int>(i);
        if (st.levels.size() == 1) {
          drop(st, top.sel);
          if (st.levels.size() > 1) st.levels.back().sel = first_row(st.levels.back());
        } else {
          activate(st);
        }
        break;
      }
    }
  }
  st.dirty = true;
}

// The right and bottom edges are outside, so a point on the border of two rows belongs to one of
// them only.
bool hit(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Which level and row lie under x, y (deepest first); false when none.
bool find_row(menu_state& st, int x, int y, size_t& n, int& row) {
  // Popups overlap the levels below them, and the topmost one must get the pointer.
  for (size_t k = st.levels.size(); k-- > 0;) {
    level& l = st.levels[k];
    for (size_t i = 0; i < l.rows.size(); ++i) {
      if (hit(l.rows[i], x, y)) {
        n = k;
        row = static_cast<int>(i);
        return true;
      }
    }
    // The popup's border counts as over it, with no row, so a press there does not close the menu.
    if (k > 0 && hit(l.area, x, y)) {
      n = k;
      row = -1;
      return true;
    }
  }
  return false;
}

void mouse(menu_state& st, const SDL_Event& e) {
  int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
  int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
  size_t n = 0;
  int row = -1;
  bool over = find_row(st, x, y, n, row);
  if (e.type == SDL_MOUSEMOTION) {
    if (!over || row < 0) return;
    if (n == 0) {
      // Titles follow the pointer only once a popup is open.
      if (st.levels.size() > 1 && st.levels[0].sel != row) drop(st, row);
      return;
    }
    // The second test catches a pointer coming back from a deeper popup to a row that is still
    // selected.
    if (st.levels[n].sel != row || st.levels.size() > n + 1) {
      st.levels.resize(n + 1);
      st.levels[n].sel = row;
      open_sub(st, n, false);
      st.dirty = true;
    }
    return;
  }
  if (e.button.button != SDL_BUTTON_LEFT) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    if (!over) {
      st.open = false;
    } else if (n == 0 && row >= 0) {
      // A second press on the open title closes the menu.
      if (st.levels.size() > 1 && st.levels[0].sel == row) {
        st.open = false;
      } else {
        drop(st, row);
      }
    }
    return;
  }
  // Release: an item under the pointer is chosen (also after dragging from the bar).
  if (over && n > 0 && row >= 0) {
    menu_item* it = item_of(st.levels[n], row);
    if (it && !it->popup) choose(st, *it);
  }
}

void draw_label(SDL_Renderer* r, const SDL_Rect& row, const menu_item& it, bool lit, int short_x) {
  label lb = label_of(it.text);
  SDL_Color c = (it.flags & (MF_GRAYED | MF_DISABLED)) ? grey_ink : (lit ? lit_ink : ink);
  int ty = row.y + (row.h - text_height()) / 2;
  if (it.flags & MF_CHECKED) draw_text(r, row.x + 5, ty, "\xE2\x9C\x93", c);
  draw_text(r, row.x + check_w, ty, lb.text, c);
  if (!lb.shortcut.empty()) draw_text(r, short_x - text_width(lb.shortcut), ty, lb.shortcut, c);
  if (it.popup) draw_text(r, row.x + row.w - pad - text_width("\xE2\x96\xB8"), ty, "\xE2\x96\xB8", c);
}

void fill(SDL_Renderer* r, const SDL_Rect& rc, uint8_t red, uint8_t green, uint8_t blue) {
  SDL_SetRenderDrawColor(r, red, green, blue, 255);
  SDL_RenderFillRect(r, &rc);
}

void draw_popup(SDL_Renderer* r, level& l) {
  SDL_Rect shadow{l.area.x + 3, l.area.y + 3, l.area.w, l.area.h};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 70);
  SDL_RenderFillRect(r, &shadow);
  // Blending is for the shadow alone; the fills that follow must cover what is beneath.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  fill(r, l.area, 248, 248, 248);
  SDL_SetRenderDrawColor(r, 130, 130, 130, 255);
  SDL_RenderDrawRect(r, &l.area);
  std::vector<menu_item>* items = items_of(l.menu);
  for (size_t i = 0; items && i < items->size() && i < l.rows.size(); ++i) {
    const menu_item& it = (*items)[i];
    const SDL_Rect& row = l.rows[i];
    if (it.flags & MF_SEPARATOR) {
      fill(r, {row.x + 4, row.y + row.h / 2, row.w - 8, 1}, 200, 200, 200);
      continue;
    }
    bool lit = static_cast<int>(i) == l.sel;
    if (lit) fill(r, row, 56, 116, 216);
    draw_label(r, row, it, lit, row.x + row.w - pad);
  }
}

}  // namespace

void draw_menu(window_rec& w) {
  sdl_window* s = of(w);
  if (!s || !s->renderer || !w.menu || !items_of(w.menu)) return;
  menu_state* st = s->menu;
  if (s->fullscreen && !st) return;  // in full screen the bar shows only while open
  SDL_Renderer* r = s->renderer;
  fill(r, {0, 0, window_width(w), bar_h}, 232, 232, 232);
  fill(r, {0, bar_h - 1, window_width(w), 1}, 200, 200, 200);
  // Measured by the same function as the rows used for hit tests, so the drawn titles and the
  // clickable ones agree.
  std::vector<SDL_Rect> rows = bar_rows(w.menu);
  std::vector<menu_item>& items = *items_of(w.menu);
  for (size_t i = 0; i < items.size(); ++i) {
    bool lit = st && st->levels[0].sel == static_cast<int>(i);
    if (lit) fill(r, rows[i], 56, 116, 216);
    label lb = label_of(items[i].text);
    SDL_Color c = (items[i].flags & (MF_GRAYED | MF_DISABLED)) ? grey_ink : (lit ? lit_ink : ink);
    draw_text(r, rows[i].x + pad, (bar_h - text_height()) / 2, lb.text, c);
  }
  if (!st) return;
  // Drawn from the bar outward, so a deeper popup covers its parent, in step with the search order
  // in find_row.
  for (size_t k = 1; k < st->levels.size(); ++k) draw_popup(r, st->levels[k]);
}

bool menu_event(window_rec& w, const SDL_Event& e) {
  sdl_window* s = of(w);
  if (!s || !s->menu) return false;
  menu_state& st = *s->menu;
  switch (e.type) {
    case SDL_KEYDOWN:
      key(st, e.key);
      return true;
    case SDL_KEYUP:
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse(st, e);
      return true;
  }
  return false;
}

}  // namespace plat::sdl

namespace plat::detail {

using namespace sdl;

uint32_t backend_menu_loop(window_rec& w, uint32_t command, lparam lp) {
  sdl_window* s = of(w);
  if (!s || !s->renderer || menubar.in_loop || !items_of(w.menu)) return 0;
  menu_state st;
  st.window = &w;
  st.levels.push_back({w.menu, 0, {}, bar_rows(w.menu)});
  if (command == SC_MOUSEMENU) {
    // The position comes relative to the same origin as the window's rectangle, while rows start
    // at the window's corner.
    int x = x_of(lp) - w.r.left, y = y_of(lp) - w.r.top;
    int row = -1;
    for (size_t i = 0; i < st.levels[0].rows.size(); ++i) {
      if (hit(st.levels[0].rows[i], x, y)) row = static_cast<int>(i);
    }
    if (row < 0) return 0;
    drop(st, row);
  } else if (lp != 0) {
    int row = find_mnemonic(w.menu, static_cast<uint32_t>(lp));
    if (row < 0) return 0;
    drop(st, row);
    if (st.levels.size() > 1) st.levels.back().sel = first_row(st.levels.back());
  }
  window_handle h = handle_of(w);
  // st lives in this call, so the pointer has to be cleared before the function returns while the
  // window still exists.
  s->menu = &st;
  menubar.in_loop = &st;
  compose(w);
  while (st.open) {
    bool busy = false;
    message m;
    while (st.open && peek_message(m, PM_REMOVE)) {
      busy = true;
      if (m.msg == WM_QUIT) {
        // Taken off the queue here, the quit must be posted again for the loop outside to see it.
        post_quit(static_cast<int>(m.wp));
        st.open = false;
        break;
      }
      if (m.msg == WM_ACTIVATE && m.window == h && low_word(m.wp) == WA_INACTIVE) st.open = false;
      dispatch_message(m);
      // A handler may have destroyed the window. From then on w and s must not be touched, so only
      // the shared pointer is cleared.
      if (!find(h)) {
        menubar.in_loop = nullptr;
        return 0;
      }
    }
    if (st.dirty && find(h)) {
      st.dirty = false;
      compose(w);
    }
    if (!busy && st.open) SDL_WaitEventTimeout(nullptr, 10);
  }
  menubar.in_loop = nullptr;
  // Looked up again by handle instead of trusting w after the messages have run.
  if (window_rec* still = find(h)) {
    of(*still)->menu = nullptr;
    compose(*still);
  }
  return st.chosen;
}

}  // namespace plat::detail
