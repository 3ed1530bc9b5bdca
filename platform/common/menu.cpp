// Menus: trees of items built from the resource templates or by hand, and
// the frame of the menu bar loop. Shared by both backends.

#include "platform/internal/common.h"

namespace plat {

// Keeps menus as trees: a record holds its items in order, and an item with a popup refers to
// another record. Public calls ask the registry whether a handle is live before they follow it.
// Calls that address one item go through locate, which yields the menu that holds it and an index,
// good only until that menu's items are added or erased. run_menu puts the enter and exit messages
// around the backend's menu loop and posts the chosen command.
struct menu_rec {
  std::vector<detail::menu_item> items;
};

namespace detail {
namespace {

struct menu_registry_state {
  registry<menu_rec> live_menus;
};
menu_registry_state menus;

menu_handle new_menu() {
  return menus.live_menus.add();
}

// Appends copies of the template items. Each popup becomes a menu of its own, filled by the same
// function, so the tree is as deep as the template.
void fill(menu_handle menu, const menu_template_item* items, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const menu_template_item& t = items[i];
    menu_item item;
    item.text = t.text ? t.text : "";
    item.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    if (t.flags & MF_POPUP) {
      item.popup = new_menu();
      fill(item.popup, t.items, t.items ? t.item_count : 0);
    } else if (!(t.flags & MF_SEPARATOR)) {
      item.id = t.id;
    }
    menu->items.push_back(std::move(item));
  }
}

struct item_ref {
  menu_handle menu;
  size_t index;
};

// By command id (depth first, popups searched too) or by position.
bool locate(menu_handle menu, uint32_t item, uint32_t flags, item_ref& out) {
  if (!menus.live_menus.has(menu)) return false;
  if (flags & MF_BYPOSITION) {
    // Positions start at 0, count separators and popups too, and apply to this menu alone.
    if (item >= menu->items.size()) return false;
    out = {menu, item};
    return true;
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const menu_item& it = menu->items[i];
    if (it.popup) {
      // A popup is searched but not matched itself, so a command id finds only plain items; a
      // popup has to be named by position.
      if (locate(it.popup, item, MF_BYCOMMAND, out)) return true;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      out = {menu, i};
      return true;
    }
  }
  return false;
}

menu_item* item_at(const item_ref& ref) { return &ref.menu->items[ref.index]; }

// The first single & decides, and a doubled one is skipped as a literal. In "A && &B" the pair is
// passed over and B is compared; an & at the very end marks nothing.
bool mnemonic_matches(const std::string& text, uint32_t ch) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i + 1]);
    auto upper = [](uint32_t v) { return (v >= 'a' && v <= 'z') ? v - 32 : v; };
    return upper(c) == upper(ch);
  }
  return false;
}

}  // namespace

std::vector<menu_item>* items_of(menu_handle menu) { return menus.live_menus.has(menu) ? &menu->items : nullptr; }

void destroy_all_menus() { menus = {}; }

int find_mnemonic(menu_handle bar, uint32_t ch) {
  std::vector<menu_item>* items = items_of(bar);
  if (!items) return -1;
  for (size_t i = 0; i < items->size(); ++i) {
    if (mnemonic_matches((*items)[i].text, ch)) return static_cast<int>(i);
  }
  return -1;
}

void run_menu(window_rec& w, uint32_t command, lparam lp) {
  // A key that fits no item of the bar ends here, before any message is sent. An lp of 0 (Alt or
  // F10 alone) carries no key and passes unchecked.
  if (command == SC_KEYMENU && lp != 0 && find_mnemonic(w.menu, static_cast<uint32_t>(lp)) < 0) return;
  window_handle h = handle_of(w);
  send_message(h, WM_ENTERMENULOOP, 0, 0);
  // The handler of WM_ENTERMENULOOP may have destroyed the window or taken its menu away, so w is
  // not used from here on.
  window_rec* still = find(h);
  uint32_t id = still && still->menu ? backend_menu_loop(*still, command, lp) : 0;
  if (!find(h)) return;
  send_message(h, WM_EXITMENULOOP, 0, 0);
  // Posted rather than sent, so the command is handled from the queue after the exit message is
  // done. An id of 0 means nothing was chosen.
  if (id) post_message(h, WM_COMMAND, id, 0);
}

}  // namespace detail

using namespace detail;

// The language has to match exactly; there is no fallback to another one.
menu_handle load_menu(const char* name, uint16_t language) {
  const menu_template* t = find_menu_template(name, language);
  if (!t) return nullptr;
  menu_handle m = new_menu();
  fill(m, t->items, t->items ? t->item_count : 0);
  return m;
}

menu_handle create_menu() { return new_menu(); }
menu_handle create_popup_menu() { return new_menu(); }

bool destroy_menu(menu_handle menu) {
  if (!menus.live_menus.has(menu)) return false;
  // A menu takes its popups along, down the whole tree.
  for (menu_item& it : menu->items) {
    if (it.popup) destroy_menu(it.popup);
  }
  // Windows let go of the menu before its record is removed, so none keeps a handle to it.
  for (window_rec* w : live_windows()) {
    if (w->menu == menu) {
      w->menu = nullptr;
      backend_menu_changed(*w);
    }
  }
  menus.live_menus.remove(menu);
  return true;
}

menu_handle get_menu(window_handle window) {
  window_rec* w = find(window);
  return w ? w->menu : nullptr;
}

bool set_menu(window_handle window, menu_handle menu) {
  window_rec* w = find(window);
  if (!w || (menu && !menus.live_menus.has(menu))) return false;
  // Measured under the old menu, before the swap. With a client height of 400 and a strip of 20,
  // adding a menu makes the window 420 high, and removing it makes it 400 again. The old menu
  // stays live and belongs to the caller.
  rect client{};
  get_client_rect(window, client);
  w->menu = menu;
  // The client area keeps its size: the window grows or shrinks by the strip.
  w->r.bottom = w->r.top + client.bottom + menu_strip(*w);
  backend_window_changed(*w);
  backend_menu_changed(*w);
  return true;
}

// The calls that edit items change only the records, so this is how a program passes its edits to
// the backend.
bool draw_menu_bar(window_handle window) {
  window_rec* w = find(window);
  if (!w) return false;
  backend_menu_changed(*w);
  return true;
}

uint32_t get_menu_item_count(menu_handle menu) {
  if (!menus.live_menus.has(menu)) return MENU_NO_ITEM;
  return static_cast<uint32_t>(menu->items.size());
}

menu_handle get_sub_menu(menu_handle menu, uint32_t position) {
  if (!menus.live_menus.has(menu) || position >= menu->items.size()) return nullptr;
  return menu->items[position].popup;
}

uint32_t get_menu_item_id(menu_handle menu, uint32_t position) {
  if (!menus.live_menus.has(menu) || position >= menu->items.size()) return MENU_NO_ITEM;
  const menu_item& it = menu->items[position];
  if (it.popup || (it.flags & MF_SEPARATOR)) return MENU_NO_ITEM;
  return it.id;
}

bool append_menu(menu_handle menu, uint32_t flags, uintptr_t id_or_popup, const char* text) {
  if (!menus.live_menus.has(menu)) return false;
  menu_item item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    menu_handle popup = reinterpret_cast<menu_handle>(id_or_popup);
    // A menu holding itself would make locate and destroy_menu recurse without end.
    if (!menus.live_menus.has(popup) || popup == menu) return false;
    item.popup = popup;
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = static_cast<uint32_t>(id_or_popup);
  }
  if (!(flags & MF_SEPARATOR)) item.text = text ? text : "";
  menu->items.push_back(std::move(item));
  return true;
}

// A popup taken out this way stays live, and its handle can be appended elsewhere; delete_menu
// destroys it.
bool remove_menu(menu_handle menu, uint32_t item, uint32_t flags) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return false;
  ref.menu->items.erase(ref.menu->items.begin() + static_cast<ptrdiff_t>(ref.index));
  return true;
}

bool delete_menu(menu_handle menu, uint32_t item, uint32_t flags) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return false;
  // Taken out before the erase, which ends the item.
  menu_handle popup = item_at(ref)->popup;
  ref.menu->items.erase(ref.menu->items.begin() + static_cast<ptrdiff_t>(ref.index));
  if (popup) destroy_menu(popup);
  return true;
}

uint32_t check_menu_item(menu_handle menu, uint32_t item, uint32_t flags) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return MENU_NO_ITEM;
  menu_item* it = item_at(ref);
  uint32_t old = it->flags & MF_CHECKED;
  // The mark becomes what flags says, so leaving out MF_CHECKED clears it.
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

uint32_t enable_menu_item(menu_handle menu, uint32_t item, uint32_t flags) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return MENU_NO_ITEM;
  menu_item* it = item_at(ref);
  uint32_t old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together; passing neither enables the item.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

bool set_menu_item_text(menu_handle menu, uint32_t item, uint32_t flags, const char* text) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return false;
  item_at(ref)->text = text ? text : "";
  return true;
}

uint32_t get_menu_state(menu_handle menu, uint32_t item, uint32_t flags) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return MENU_NO_ITEM;
  return item_at(ref)->flags;
}

bool get_menu_string(menu_handle menu, uint32_t item, uint32_t flags, std::string& out) {
  item_ref ref;
  if (!locate(menu, item, flags, ref)) return false;
  out = item_at(ref)->text;
  return true;
}

}  // namespace plat
