// The localized menu bar: loading it in the front end's language, the
// resolution and language items, and keeping the Display menu up to date.
#include <cstdio>

#include "display/internal/dsp_state.h"

using namespace plat;

namespace {

// Builds the menu bar from a resource and keeps its marks in step with the display state.
// ko_dsp_load_menu puts a fresh bar on the window and has the preset, mode and language items
// appended from the front end's tables and the mode table. ko_dsp_update_menu later changes only
// checks, greying and one text, and ko_dsp_create calls it for each new mode. The item counts and
// submenu handles kept in win describe the bar loaded last.
constexpr uint32_t ID_FULLSCREEN = 50003;
constexpr uint32_t ID_EIGHT_BIT = 50004;
constexpr uint32_t ID_DEFAULT_MODE = 50006;
// Preset, mode and language items get their base id plus their index in the table, so the order of
// the tables fixes the ids.
constexpr uint32_t ID_PRESET = 50100;
constexpr uint32_t ID_ALL_MODES = 50201;
constexpr uint32_t ID_LANGUAGE = 50300;

// Windows-1252: \xEA e circumflex, \xE9 e acute.
const char* const FULLSCREEN_TEXT[3][2] = {
    {"&Fullscreen\tF4", "&Window\tF4"},
    {"&Plein \xE9" "cran\tF4", "&Fen\xEAtre\tF4"},
    {"&Pantalla completa\tF4", "&Ventana\tF4"},
};

// Gives the resource language for ids 1 to 5. The 0 for any other id makes ko_dsp_load_menu refuse
// it, which also covers a null language pointer.
uint16_t resource_language(int32_t id) {
  switch (id) {
    case 1: return 0x409;
    case 2: return 0x40C;
    case 3: return 0x40A;
    case 4: return 0x407;
    case 5: return 0x410;
    default: return 0;
  }
}

int16_t current_depth() {
  return dsp_screen.current_mode >= 0 ? dsp_screen.video_modes[dsp_screen.current_mode].bits_per_pixel : 0;
}

// The mode a preset stands for: at 8 bits with the 256-colour option, else
// at the current depth.
int16_t preset_mode(const KO_VIDEO_PRESET& p) {
  return ko_dsp_find_mode(p.width, p.height, dsp.dsp_eight_bit ? 8 : current_depth());
}

// Returns 0, which is MF_ENABLED, only for a usable preset. One without a matching mode is greyed,
// and one below 640x480 in either direction can be chosen only in full screen: 320x200 is greyed
// in a window.
uint32_t preset_state(const KO_VIDEO_PRESET& p) {
  if (preset_mode(p) == KO_NO_MODE) return MF_GRAYED | MF_DISABLED;
  if (p.width >= 640 && p.height >= 480) return MF_ENABLED;
  return dsp.dsp_fullscreen ? MF_ENABLED : MF_GRAYED | MF_DISABLED;
}

// Compares the size alone, so a 640x480 preset counts as current at any depth.
bool preset_is_current(const KO_VIDEO_PRESET& p) {
  return dsp_screen.current_mode >= 0 && p.width == dsp_screen.video_modes[dsp_screen.current_mode].width &&
         p.height == dsp_screen.video_modes[dsp_screen.current_mode].height;
}

void append_all_modes(menu_handle bar) {
  win.dsp_all_modes_menu = get_sub_menu(bar, static_cast<uint32_t>(dsp.dsp_app->all_modes_menu_pos));
  if (!win.dsp_all_modes_menu) return;
  // Every entry of the mode table gets an item, so the id offset equals the mode's index.
  for (int16_t i = 0; i < dsp_screen.mode_count; ++i) {
    const KO_MODE& m = dsp_screen.video_modes[i];
    const char* form = m.kind == KO_MODE_STANDARD_VGA ? "%dx%dx%d, %dHz (Standard VGA)"
                       : m.kind == KO_MODE_MODEX      ? "%dx%dx%d, %dHz (Mode X)"
                                                      : "%dx%dx%d, %dHz";
    char text[80];
    std::snprintf(text, sizeof text, form, m.width, m.height, m.bits_per_pixel, static_cast<int>(m.refresh_rate));
    append_menu(win.dsp_all_modes_menu, MF_STRING | (i == dsp_screen.current_mode ? MF_CHECKED : 0), ID_ALL_MODES + i,
                text);
  }
}

}  // namespace

// On an unknown language or a missing resource it shows a box and returns, leaving the old bar in
// place and the language callback uncalled.
void ko_dsp_load_menu(KO_APP* app) {
  uint16_t language = resource_language(app->language ? *app->language : 0);
  if (!language) {
    ko_win_msgbox("Unsupported language", nullptr, 0);
    return;
  }
  menu_handle menu = load_menu(app->menu_name, language);
  if (!menu) {
    ko_win_msgbox("Menu not found in the resource", nullptr, 0);
    return;
  }
  menu_handle old = get_menu(win.main_window);
  set_menu(win.main_window, menu);
  // Windows does not destroy a replaced menu itself. The old submenu handles die here, so the
  // builders below must fetch them anew.
  if (old) destroy_menu(old);
  ko_dsp_build_mode_menus();
  ko_dsp_build_language_menu();
  if (dsp_screen.dsp_language_callback) dsp_screen.dsp_language_callback();
}

// Expects a freshly loaded bar: it removes one item and then appends, so a second run on the same
// bar would double the entries.
void ko_dsp_build_mode_menus() {
  menu_handle bar = get_menu(win.main_window);
  win.dsp_display_menu = get_sub_menu(bar, static_cast<uint32_t>(dsp.dsp_app->display_menu_pos));
  win.dsp_resolution_menu = get_sub_menu(win.dsp_display_menu, static_cast<uint32_t>(dsp.dsp_app->resolution_menu_pos));
  if (!win.dsp_resolution_menu) return;
  remove_menu(win.dsp_resolution_menu, 0, MF_BYPOSITION);
  bool checked = false;
  int32_t i = 0;
  for (const KO_VIDEO_PRESET* p = dsp.dsp_app->presets; p && p->width; ++p, ++i) {
    // The index is stored, not the entry; when several presets carry a flag the last one wins.
    if (p->flags & KO_PRESET_LOWRES) win.dsp_lowres_preset = i;
    if (p->flags & KO_PRESET_HIGHRES) win.dsp_highres_preset = i;
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", p->width, p->height);
    bool current = preset_is_current(*p);
    checked = checked || current;
    append_menu(win.dsp_resolution_menu, MF_STRING | preset_state(*p) | (current ? MF_CHECKED : 0),
                ID_PRESET + static_cast<uint32_t>(i), text);
  }
  win.dsp_preset_items = i;
  // With presets 640x480 and 800x600 and a current mode of 1024x768, a separator and a checked
  // "1024x768 (Default)" are added.
  if (!checked && dsp_screen.current_mode >= 0) {
    char text[48];
    std::snprintf(text, sizeof text, "%dx%d (Default)", dsp_screen.video_modes[dsp_screen.current_mode].width,
                  dsp_screen.video_modes[dsp_screen.current_mode].height);
    append_menu(win.dsp_resolution_menu, MF_SEPARATOR, 0, nullptr);
    append_menu(win.dsp_resolution_menu, MF_STRING | MF_CHECKED, ID_DEFAULT_MODE, text);
  }
  if (dsp.dsp_app->all_modes_menu_pos) append_all_modes(bar);
  // Must follow append_all_modes, which still needs the kind for its label. From here on these
  // modes count as Mode X, so create_fullscreen_surfaces gives them the flip.
  for (int16_t k = 0; k < dsp_screen.mode_count; ++k)
    if (dsp_screen.video_modes[k].kind == KO_MODE_STANDARD_VGA) dsp_screen.video_modes[k].kind = KO_MODE_MODEX;
}

void ko_dsp_build_language_menu() {
  menu_handle parent = get_sub_menu(get_menu(win.main_window), static_cast<uint32_t>(dsp.dsp_app->language_parent_pos));
  if (!parent) return;
  uint32_t position = static_cast<uint32_t>(dsp.dsp_app->language_menu_pos);
  if (!dsp.dsp_app->multi_language) {
    // With a single language the whole submenu goes, and the handle and count are cleared to
    // match.
    delete_menu(parent, position, MF_BYPOSITION);
    win.dsp_language_menu = nullptr;
    win.dsp_language_items = 0;
    return;
  }
  win.dsp_language_menu = get_sub_menu(parent, position);
  if (!win.dsp_language_menu) return;
  remove_menu(win.dsp_language_menu, 0, MF_BYPOSITION);
  int32_t i = 0;
  for (const KO_LANGUAGE* l = dsp.dsp_app->languages; l && l->menu_text; ++l, ++i) {
    bool current = dsp.dsp_app->language && l->id == *dsp.dsp_app->language;
    append_menu(win.dsp_language_menu, MF_STRING | (current ? MF_CHECKED : 0), ID_LANGUAGE + static_cast<uint32_t>(i),
                l->menu_text);
  }
  win.dsp_language_items = i;
}

// Works by command id, so it reaches items inside submenus without their handles. Does nothing
// when the window has no menu.
void ko_dsp_update_menu() {
  menu_handle bar = get_menu(win.main_window);
  if (!bar) return;
  check_menu_item(bar, ID_EIGHT_BIT, MF_BYCOMMAND | (dsp.dsp_eight_bit ? MF_CHECKED : MF_UNCHECKED));
  int32_t language = dsp.dsp_app->language ? *dsp.dsp_app->language : 1;
  if (language < 1 || language > 3) language = 1;  // the three languages with texts; English otherwise
  // The text names the state the command leads to: in full screen it offers the window, in a
  // window full screen.
  set_menu_item_text(bar, ID_FULLSCREEN, MF_BYCOMMAND, FULLSCREEN_TEXT[language - 1][dsp.dsp_fullscreen ? 1 : 0]);
  int32_t i = 0;
  // The stored count limits the walk to items that were really appended; before the first menu is
  // built it is 0.
  for (const KO_VIDEO_PRESET* p = dsp.dsp_app->presets; p && p->width && i < win.dsp_preset_items; ++p, ++i) {
    uint32_t id = ID_PRESET + static_cast<uint32_t>(i);
    uint32_t state = preset_state(*p);
    enable_menu_item(bar, id, MF_BYCOMMAND | (state ? MF_GRAYED : MF_ENABLED));
    check_menu_item(bar, id, MF_BYCOMMAND | (preset_is_current(*p) ? MF_CHECKED : MF_UNCHECKED));
  }
}
