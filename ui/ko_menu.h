// Data-driven menus: one section of a menu file makes a menu of numbered
// options, each with one or more text lines, laid out in the menu's
// rectangle, drawn with a bitmap font and driven by one menu event a frame.
// What a notification does is the caller's business (its two callbacks).
#pragma once

#include <cstdint>

#include "display/image/ko_img.h"
#include "ui/ko_font.h"

struct KO_MENU_SETUP {
  int32_t report;
  int32_t design_width;   // 320
  int32_t design_height;  // 200
  PCX_BITMAP* screen;     // not read
};

// A line: its rectangle and its text, in one block allocated to the length
// of the text as read; `text` points just behind the record. A rewrite of
// the text keeps within `length` characters.
struct KO_MENU_LINE {
  KO_RECT rect;
  int32_t length;  // characters the text has room for, without its NUL
  char* text;
};

// Option types
constexpr int32_t KO_MENU_TEXT = 1;
constexpr int32_t KO_MENU_VALUE = 2;
constexpr int32_t KO_MENU_SELECTABLE = 4;
constexpr int32_t KO_MENU_CHOICE = 8;

struct KO_MENU_OPTION {
  int32_t type;
  int32_t value;   // the item id handed to the callbacks
  int32_t font;    // 1 proportional, else fixed width
  int32_t align;   // 1 centre, 2 left, 3 right, 4 full width
  int32_t notify;  // the events on which the option notifies
  int32_t line_count;
  int32_t current_line;
  KO_MENU_LINE** lines;
};

using ko_menu_refresh_fn = void (*)(KO_MENU_OPTION* option);
using ko_menu_notify_fn = void (*)(int32_t notification, int32_t event, KO_MENU_OPTION* option);

struct KO_MENU {
  char* name;
  KO_RECT position;  // as read from the file
  KO_RECT rect;      // design units, rescaled in place by the rectangle registry
  int32_t timeout;
  int32_t delay;
  uint32_t last_action;
  int32_t escape;
  int32_t active;
  ko_menu_refresh_fn refresh;
  ko_menu_notify_fn notify;
  int32_t space;
  int32_t option_count;
  int32_t default_option;  // 0-based, or -1
  int32_t highlighted;     // 0-based, or -1
  KO_MENU_OPTION** options;
};

// Menu events, one a call of ko_menu_input.
enum menu_event : int32_t {
  KO_MENU_NONE = 0,
  KO_MENU_ESCAPE = 1,
  KO_MENU_SELECT = 2,
  KO_MENU_UP = 4,
  KO_MENU_DOWN = 8,
  KO_MENU_LEFT = 0x10,
  KO_MENU_RIGHT = 0x20,
};

// Draw modes
constexpr uint8_t KO_MENU_DRAW_BOX = 2;      // a box behind the highlighted option
constexpr uint8_t KO_MENU_DRAW_DIMMED = 0x40;  // the others dimmed, no box

// Message codes of module "Menu".
enum {
  KO_MENU_ERR_POINTER = 0,
  KO_MENU_ERR_NO_FILE = 1,
  KO_MENU_ERR_FORMAT = 2,
  KO_MENU_ERR_MEMORY = 3,
  KO_MENU_ERR_POSITION = 4,
  KO_MENU_ERR_LINE = 5,
  KO_MENU_ERR_SIZE = 6,
};

int ko_menu_init(KO_MENU_SETUP* setup);
int ko_menu_load(KO_MENU* menu, const char* file, const char* section, ko_menu_refresh_fn refresh,
                 ko_menu_notify_fn notify, const KO_FONT* font);
int ko_menu_load_option(KO_MENU* menu, int32_t index, const char* file, const char* section);
void ko_menu_layout(KO_MENU* menu, const KO_FONT* font);
void ko_menu_free_option(KO_MENU_OPTION* option);
void ko_menu_free(KO_MENU* menu);
void ko_menu_activate(KO_MENU* menu, int32_t flag);
int ko_menu_input(KO_MENU* menu, int32_t event);
void ko_menu_draw(KO_MENU* menu, const KO_FONT* font, PCX_BITMAP* target, uint8_t colour,
                  uint8_t mode);
