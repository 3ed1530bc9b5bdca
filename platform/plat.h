// The whole surface between the game and the machine. Everything the game
// takes from the operating system (time, files by data name, message boxes,
// windows, display, input, sound) comes through here, with the semantics the
// game code expects. Two backends implement it: platform/sdl (the real one)
// and platform/headless (tests); a program links exactly one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winconst.h"

namespace plat {

// ---------------------------------------------------------------- process and time

// Wrapping 32-bit millisecond count; it does not start at 0. Compare two
// values only through their difference (int32_t(a - b)).
uint32_t tick_ms();
void sleep_ms(uint32_t ms);

// The classic C runtime generator of the original platform, so that a seeded
// game replays the same on every libc: state = state * 214013 + 2531011,
// result (state >> 16) & 0x7FFF. One generator for the main thread's game code.
void srand(uint32_t seed);
int rand();
constexpr int RAND_MAX_VALUE = 0x7FFF;

// Text for a debugger's output channel (not shown to the player).
void debug_output(const char* text);

// Ends the process at once, without any shutdown. The headless backend lets a
// test catch this instead (see headless.h).
[[noreturn]] void exit_process(int code);

// The process priority class (NORMAL_PRIORITY_CLASS, HIGH_PRIORITY_CLASS).
// Nothing changes on this system; the headless backend records the value.
void set_priority_class(uint32_t priority);

// ---------------------------------------------------------------- files

// Turns a data name such as "DATA\TEXTS.TXT" into a real path below the
// current directory: '\' becomes '/', and each component is matched against
// the entries of its directory without regard to case (the first match in
// name order wins; a component with no match is kept as written, so files can
// be created). Drive letters, absolute paths, empty names and '..' components
// are refused: the result is false and out is left empty.
bool resolve_path(const char* name, std::string& out);
// Remove and rename a real path (as resolve_path gives it), 0 on success as
// the C library's calls. The lookup keeps what it has learnt of each folder;
// these two keep that knowledge true, so every remove and rename of the
// program goes through them.
int remove_path(const std::string& path);
int rename_path(const std::string& from, const std::string& to);

// ---------------------------------------------------------------- windows and messages
//
// Windows, their messages and the message queue behave as on the original
// platform, as far as the game uses them. All calls in this section belong to
// the main thread, except post_message, which any thread may call.
//
// Geometry: rectangles are in pixels. A window's rectangle includes its menu
// bar; its client area lies below the menu bar. On the SDL backend the frame
// and title bar belong to the desktop's window manager and take no room in
// these rectangles: adjust_window_rect only adds the menu bar's height. While
// the display shows a full-screen page (see "display"), the window covers the
// whole mode and the menu bar takes no room either (it is drawn over the
// picture while it is open).

using window_handle = void*;
using wparam = uintptr_t;
using lparam = intptr_t;
using lresult = intptr_t;
using window_proc = lresult (*)(window_handle window, uint32_t msg, wparam wp, lparam lp);

// One colour of an 8-bit palette; flags PC_NOCOLLAPSE, PC_EXPLICIT or 0.
// A PC_EXPLICIT entry names an entry of the system palette by its index in
// red (green and blue are not read) and stands for that entry's colour. The
// system palette holds the desktop's 20 static colours at 0..9 and 246..255
// and black between them.
struct palette_entry {
  uint8_t red, green, blue, flags;
};

struct rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct message {
  window_handle window;  // null for WM_QUIT
  uint32_t msg;
  wparam wp;
  lparam lp;
  uint32_t time;  // tick_ms() when the message was posted or generated
};

// MAKELPARAM and friends.
constexpr lparam make_lparam(int32_t low, int32_t high) {
  return static_cast<lparam>(static_cast<uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr int32_t low_word(uintptr_t v) { return static_cast<int32_t>(v & 0xFFFF); }
constexpr int32_t high_word(uintptr_t v) { return static_cast<int32_t>((v >> 16) & 0xFFFF); }
// Signed coordinates of mouse messages.
constexpr int32_t x_of(lparam lp) { return static_cast<int16_t>(lp & 0xFFFF); }
constexpr int32_t y_of(lparam lp) { return static_cast<int16_t>((lp >> 16) & 0xFFFF); }

// A window class: what every window created with its name shares. The names
// are copied. icon_name and menu_name name resources (see "resources"); null
// for none. The class menu is loaded in the first language that has one.
struct window_class {
  const char* name;
  window_proc proc;
  uint32_t style;  // CS_*
  const char* icon_name;
  const char* menu_name;
};
// false when the name is empty or already registered.
bool register_class(const window_class& wc);

// Creates a window of a registered class (null when the class is unknown).
// x, y, width, height are the window rectangle (menu bar included); the
// window stays hidden until shown unless style holds WS_VISIBLE. No WM_CREATE
// is sent. On the SDL backend every window is a desktop window of its own.
window_handle create_window(const char* class_name, const char* title, uint32_t style, int32_t x, int32_t y,
                            int32_t width, int32_t height);
// Sends WM_DESTROY to the window's procedure, then destroys the window and its
// menu. From then on the handle is invalid: messages still queued for it are
// discarded and posts to it fail. false when the handle is not a window.
bool destroy_window(window_handle window);
bool is_window(window_handle window);

// Bring the single running copy of the program forward. Returns true when this
// process is the first one (it then answers later starts: the window of class
// class_name comes to the front, shown again when minimised). Returns false
// when another copy runs; that copy has been asked to come to the front, and
// the caller should end with result 0. Uses a lock file and a local socket.
bool single_instance(const char* class_name);

// SW_* command. Returns whether the window was visible before.
bool show_window(window_handle window, uint32_t command);
bool is_iconic(window_handle window);  // minimised
// SetWindowPos: insert_after is HWND_TOP, HWND_TOPMOST or null (with
// SWP_NOZORDER); x, y, width, height are the window rectangle. A move or a
// size sends WM_MOVE / WM_SIZE to the procedure before returning.
bool set_window_pos(window_handle window, window_handle insert_after, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t flags);
inline window_handle const HWND_TOP = nullptr;
inline window_handle const HWND_TOPMOST = reinterpret_cast<window_handle>(static_cast<intptr_t>(-1));
bool bring_window_to_top(window_handle window);
bool set_foreground_window(window_handle window);

uint32_t get_window_style(window_handle window);  // WS_*
// Changes the style (frame and resizing on the SDL backend); returns the old one.
uint32_t set_window_style(window_handle window, uint32_t style);
bool set_window_text(window_handle window, const char* text);  // title or dialog caption
bool get_window_text(window_handle window, std::string& out);

bool get_window_rect(window_handle window, rect& out);  // screen coordinates
bool get_client_rect(window_handle window, rect& out);  // origin 0, 0
// The client area's origin in screen coordinates is added to x, y
// (ClientToScreen). Blits to a windowed primary surface use the same origin.
bool client_to_screen(window_handle window, int32_t& x, int32_t& y);
// Enlarges a client rectangle to the window rectangle for the style and menu.
bool adjust_window_rect(rect& r, uint32_t style, bool has_menu);

// The desktop's size, and the part of it not taken by panels (work area).
void screen_size(int32_t& width, int32_t& height);
void work_area(rect& out);

// Marks the whole client area for repainting: a WM_PAINT follows once the
// queue holds nothing else (RDW_INVALIDATE; RDW_FRAME also redraws the menu bar).
bool redraw_window(window_handle window, uint32_t flags);
// Between the two the client area counts as painted (BeginPaint/EndPaint).
void begin_paint(window_handle window);
void end_paint(window_handle window);

// Shows or hides the mouse pointer over the game's windows.
void set_cursor_visible(bool visible);

// Drawing into a window's client area by the program itself, outside the
// display device (the splash window's line of text, drawn during its paint
// over the picture the splash's own device put there). The window keeps
// what was drawn, and shows it, until something is drawn over it. An 8-bit
// picture: width x height indices, rows pitch bytes apart, coloured by the
// 256 entries of palette. Text: Windows-1252, left edge x, top y, colour
// 0x00BBGGRR, transparent background.
bool paint_image(window_handle window, int32_t x, int32_t y, uint32_t width, uint32_t height,
                 const uint8_t* pixels, int32_t pitch, const palette_entry* palette);
bool paint_text(window_handle window, int32_t x, int32_t y, uint32_t colour, const char* text);

// Appends a message to the queue. Thread-safe. Fails (false) for a handle that
// is not a live window; a message posted to a window that is destroyed before
// it is taken is discarded. window null posts to the thread itself.
bool post_message(window_handle window, uint32_t msg, wparam wp, lparam lp);
// Asks the loop to end: once the queue holds nothing else, peek_message
// returns WM_QUIT with wp = code.
void post_quit(int code);

// Takes (PM_REMOVE) or looks at (PM_NOREMOVE) the next message for any window
// of this thread; never blocks, one message per call. PM_NOYIELD changes
// nothing here. Returns false when none is waiting. On the SDL backend this is
// also where desktop events become messages: activation (WM_ACTIVATE,
// WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS), minimise and restore
// (WM_SYSCOMMAND SC_MINIMIZE / SC_RESTORE), the close box (WM_CLOSE), moves
// and sizes (WM_MOVE, WM_SIZE; a size by the user is framed by
// WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE), keys (WM_KEYDOWN / WM_KEYUP with
// virtual-key codes; with Alt held, and for Alt and F10 themselves,
// WM_SYSKEYDOWN / WM_SYSKEYUP), exposure (WM_PAINT), mouse buttons and moves
// in the client area (client coordinates in lp) and clicks on the menu bar
// (WM_NCLBUTTONDOWN HTMENU). Key lp: repeat count 1,
// bit 29 while Alt is held, bit 30 when the key was down before, bit 31 on release
// (the scan-code bits 16..23 stay 0).
bool peek_message(message& out, uint32_t flags);
// Calls the procedure of the message's window; 0 for WM_QUIT or a dead window.
lresult dispatch_message(const message& m);
// Calls a window's procedure directly and returns its result (SendMessage,
// same thread only).
lresult send_message(window_handle window, uint32_t msg, wparam wp, lparam lp);

// The default handling of every message a procedure does not keep:
// - WM_CLOSE: destroy_window (which sends WM_DESTROY);
// - WM_SYSCOMMAND: SC_CLOSE sends WM_CLOSE; SC_MINIMIZE minimises and
//   SC_RESTORE restores the window; SC_MAXIMIZE restores it too (a window
//   keeps the size the program gives it); SC_KEYMENU (lp: 0, or the mnemonic
//   character) and SC_MOUSEMENU (lp: screen position) run the menu bar (see
//   "menus"); SC_SCREENSAVE and SC_MONITORPOWER are allowed (nothing here);
// - WM_SYSKEYDOWN: Alt+F4 sends WM_SYSCOMMAND SC_CLOSE; Alt+letter sends
//   WM_SYSCOMMAND SC_KEYMENU with the letter;
// - WM_SYSKEYUP of VK_MENU or VK_F10 with no key pressed since it went down:
//   WM_SYSCOMMAND SC_KEYMENU with lp 0;
// - WM_NCLBUTTONDOWN HTMENU: WM_SYSCOMMAND SC_MOUSEMENU;
// - WM_PAINT: marks the window painted;
// - WM_NCACTIVATE returns 1; everything else returns 0.
lresult def_window_proc(window_handle window, uint32_t msg, wparam wp, lparam lp);

// GetAsyncKeyState: whether the key (VK_*) is held now. VK_SHIFT, VK_CONTROL
// and VK_MENU mean either of the two keys.
bool async_key_down(uint32_t vk);

// ---------------------------------------------------------------- resources
//
// Menus, dialogs and icons are plain tables that resources/ fills and the
// program hands over once at start-up, before the first window. The tables
// are not copied: they must live for the whole run. Texts are Windows-1252.

// One item of a menu template. A popup (MF_POPUP in flags) has its items in
// items/item_count and no id; a separator has MF_SEPARATOR and no text; a
// string item has its text and command id. In texts '&' marks the mnemonic
// letter ("&&" is a plain '&') and a tab separates the shortcut text, which is
// shown right-aligned. flags may also hold MF_GRAYED, MF_DISABLED, MF_CHECKED.
struct menu_template_item {
  const char* text;
  uint32_t id;
  uint32_t flags;
  const menu_template_item* items;
  uint32_t item_count;
};
// A menu bar: its top-level items (normally popups), by name and language id
// (0x409 English, 0x40C French, 0x40A Spanish, ...).
struct menu_template {
  const char* name;
  uint16_t language;
  const menu_template_item* items;
  uint32_t item_count;
};

constexpr uint32_t DLG_STATIC = 0;  // a line of text, left-aligned
constexpr uint32_t DLG_BUTTON = 1;  // a push button; clicking it sends WM_COMMAND with its id
constexpr uint32_t DLG_ICON = 2;    // an icon; text names the icon resource
struct dialog_item_template {
  uint32_t kind;  // DLG_*
  int32_t id;
  int32_t x, y, width, height;  // pixels inside the dialog's client area
  const char* text;
};
struct dialog_template {
  const char* name;
  const char* caption;
  int32_t width, height;  // client size in pixels
  const dialog_item_template* items;
  uint32_t item_count;
};

// An icon: width x height pixels, 0xAARRGGBB, rows top to bottom.
struct icon_template {
  const char* name;
  int32_t width, height;
  const uint32_t* pixels;
};

struct resource_tables {
  const menu_template* menus;
  uint32_t menu_count;
  const dialog_template* dialogs;
  uint32_t dialog_count;
  const icon_template* icons;
  uint32_t icon_count;
};
void set_resources(const resource_tables& tables);

// ---------------------------------------------------------------- menus
//
// A menu is a list of items, each a string item (command id), a separator or
// a popup that holds a menu of its own. Items are found by command id
// (MF_BYCOMMAND, searching popups too, the first match wins) or by position
// (MF_BYPOSITION, from 0, this menu only). A menu that is not attached to a
// window belongs to the caller, who destroys it; a window destroys its own
// menu (with all popups) when it is destroyed. Changes show the next time the
// menu bar is drawn (draw_menu_bar) or opened. Main thread only.

struct menu_rec;
using menu_handle = menu_rec*;

// A new menu bar built from the template of that name and language; null
// when the resources hold no such template.
menu_handle load_menu(const char* name, uint16_t language);
menu_handle create_menu();  // empty
menu_handle create_popup_menu();  // empty, for MF_POPUP items
bool destroy_menu(menu_handle menu);  // with its popups
menu_handle get_menu(window_handle window);
// Attaches a menu bar (null removes it) without destroying the old one.
bool set_menu(window_handle window, menu_handle menu);
bool draw_menu_bar(window_handle window);

uint32_t get_menu_item_count(menu_handle menu);  // MENU_NO_ITEM for a bad handle
// The popup at a position; null when that item is no popup.
menu_handle get_sub_menu(menu_handle menu, uint32_t position);
// Command id at a position; MENU_NO_ITEM for popups, separators or none.
uint32_t get_menu_item_id(menu_handle menu, uint32_t position);

// Appends a string item (MF_STRING, id = command id), a separator
// (MF_SEPARATOR) or a popup (MF_POPUP, id_or_popup = the menu_handle, which
// then belongs to this menu), with MF_GRAYED / MF_DISABLED / MF_CHECKED.
bool append_menu(menu_handle menu, uint32_t flags, uintptr_t id_or_popup, const char* text);
// Takes an item out; a popup's menu is kept (it belongs to the caller again).
bool remove_menu(menu_handle menu, uint32_t item, uint32_t flags);
// Takes an item out; a popup's menu is destroyed.
bool delete_menu(menu_handle menu, uint32_t item, uint32_t flags);
// flags: MF_CHECKED or MF_UNCHECKED, with MF_BYCOMMAND or MF_BYPOSITION.
// Returns the old state (MF_CHECKED or MF_UNCHECKED), MENU_NO_ITEM when none.
uint32_t check_menu_item(menu_handle menu, uint32_t item, uint32_t flags);
// flags: MF_ENABLED, MF_GRAYED or MF_DISABLED, with MF_BYCOMMAND or
// MF_BYPOSITION. Returns the old state (MF_ENABLED / MF_GRAYED / MF_DISABLED),
// MENU_NO_ITEM when none. Greyed and disabled items cannot be chosen.
uint32_t enable_menu_item(menu_handle menu, uint32_t item, uint32_t flags);
// Replaces an item's text, keeping its id, check mark and state.
bool set_menu_item_text(menu_handle menu, uint32_t item, uint32_t flags, const char* text);
// The item's MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR bits;
// MENU_NO_ITEM when none.
uint32_t get_menu_state(menu_handle menu, uint32_t item, uint32_t flags);
bool get_menu_string(menu_handle menu, uint32_t item, uint32_t flags, std::string& out);

// The menu bar at work (started by def_window_proc's SC_KEYMENU or
// SC_MOUSEMENU): it sends WM_ENTERMENULOOP (wp 0) to the window, lets the
// player move through it (mouse; arrows, Enter, Escape, mnemonic letters),
// meanwhile dispatching the messages posted to the program's windows, sends
// WM_EXITMENULOOP (wp 0) when it closes and, when an item was chosen, posts
// WM_COMMAND with wp = the command id and lp = 0. It returns when the menu has
// closed. The SDL backend draws the bar in the strip above the client area;
// in full screen it is drawn over the picture while it is open.

// ---------------------------------------------------------------- boxes and dialogs

// A modal message box. Texts are 8-bit Windows-1252 as the data files hold
// them. Returns the button pressed (IDOK, IDYES, ...). owner may be null.
// Messages posted meanwhile wait in the queue.
int message_box(window_handle owner, const char* text, const char* caption, uint32_t flags);

// A modal dialog from the dialog template of that name, owned by owner. The
// dialog is a window: get_window_rect, set_window_pos, set_window_text work
// on it. Before it shows, its procedure gets WM_INITDIALOG (wp, lp 0) and may
// fill its items and move it; a button sends WM_COMMAND with its id, Enter
// IDOK and Escape or the close box IDCANCEL; end_dialog closes it. The owner
// gets WM_ACTIVATE WA_INACTIVE when the dialog opens and WA_ACTIVE when it
// has closed. Returns the value given to end_dialog, -1 when no template of
// that name exists. Messages posted meanwhile wait in the queue.
using dialog_proc = intptr_t (*)(window_handle dialog, uint32_t msg, wparam wp, lparam lp);
intptr_t dialog_box(const char* template_name, window_handle owner, dialog_proc proc);
bool end_dialog(window_handle dialog, intptr_t result);
bool set_dlg_item_text(window_handle dialog, int32_t id, const char* text);
bool get_dlg_item_text(window_handle dialog, int32_t id, std::string& out);

// ---------------------------------------------------------------- help

// Opens the help file (a data name, resolved like every file) at a topic with
// the desktop's viewer. Returns false when the file does not exist or no
// viewer is available; the viewer runs on its own, this call does not wait.
bool help_open(const char* file, uint32_t topic);
// Tells the help viewer the program no longer needs it.
void help_quit();

// ---------------------------------------------------------------- timer
//
// A periodic timer calls its callback every period milliseconds on a thread
// of its own (the headless backend: synchronously, inside advance() and
// sleep_ms(), at each due time of the virtual clock).

using timer_callback = void (*)(uint32_t timer_id, uint32_t msg, uintptr_t user, uintptr_t reserved1,
                                uintptr_t reserved2);
// The smallest period the timer supports, in milliseconds.
uint32_t timer_min_period();
// Raise and lower the system timer resolution; calls pair up.
void timer_begin_period(uint32_t period);
void timer_end_period(uint32_t period);
// Starts a timer: first call after delay ms, then (TIME_PERIODIC) every delay
// ms; resolution is a hint. Returns its id, never 0; 0 on failure. msg,
// reserved1 and reserved2 are passed as 0.
uint32_t timer_start(uint32_t delay, uint32_t resolution, timer_callback callback, uintptr_t user,
                     uint32_t flags);
// Stops a timer. When it returns, no callback of that timer runs or will
// start. Must not be called from the timer's own callback. false for an
// unknown id.
bool timer_stop(uint32_t timer_id);

// ---------------------------------------------------------------- display
//
// The game's screen device, after the original platform's one: a device per
// window, display modes, surfaces that are locked for drawing, blits, page
// flips and an 8-bit palette. Calls return DD_OK or a DDERR_* result; the
// handles are reference counted (release drops one reference).
//
// Modes are virtual: the real desktop mode never changes. A device starts in
// the desktop mode; set_display_mode picks one of the enumerated modes, and
// surfaces created afterwards have its size and pixel format:
//   8 bits: indices into the palette attached to the primary surface;
//   16 bits: RGB 5-6-5 (masks 0xF800, 0x07E0, 0x001F), two bytes, lowest first;
//   24 bits: three bytes per pixel, blue, green, red in memory
//            (masks 0xFF0000, 0x00FF00, 0x0000FF);
//   32 bits: XRGB, four bytes, blue first in memory (same masks).
// What the player sees is the primary surface:
// - A primary created with DDSCAPS_FLIP | DDSCAPS_COMPLEX and one back buffer
//   is a full-screen page: the window covers the screen, showing the mode's
//   picture scaled to fit with its aspect kept (black bars around). Only
//   dd_flip shows the back buffer; a blit or a lock of the front page itself
//   shows at once.
// - A plain primary (DDSCAPS_PRIMARYSURFACE only) is the desktop, the size of
//   the desktop mode, in screen coordinates. With a clipper that names a
//   window attached, what is blitted or drawn into it shows in that window's
//   client area, clipped to it (the origin is the one client_to_screen last
//   gave). Every blit to it and every unlock of it shows at once.
// The SDL backend never loses a surface and never answers "still drawing";
// the headless backend does so when a test asks.

struct dd_device_rec;
struct dd_surface_rec;
struct dd_palette_rec;
struct dd_clipper_rec;
using dd_device = dd_device_rec*;
using dd_surface = dd_surface_rec*;
using dd_palette = dd_palette_rec*;
using dd_clipper = dd_clipper_rec*;

struct dd_pixel_format {
  uint32_t flags;  // DDPF_PALETTEINDEXED8 or DDPF_RGB
  uint32_t bits_per_pixel;  // 8, 16, 24 or 32
  uint32_t red_mask, green_mask, blue_mask;  // 0 at 8 bits
};

// A surface description: what a creation asks for (flags say which fields
// count), what get_surface_desc and dd_lock report, and one display mode.
struct dd_surface_desc {
  uint32_t flags;  // DDSD_*
  uint32_t width, height;
  int32_t pitch;  // bytes per row (lock and description)
  uint32_t back_buffer_count;
  uint32_t refresh_rate;  // Hz, 0 = the default
  uint32_t caps;  // DDSCAPS_*
  dd_pixel_format pixel_format;
  uint8_t* bits;  // the pixels while locked, else null
};

struct dd_caps {
  uint32_t caps;
  uint32_t surface_caps;  // DDSCAPS_* the driver supports
};

struct dd_blt_fx {
  uint32_t fill_color;  // DDBLT_COLORFILL: a pixel value in the surface's format
};

// The device for the default display.
hresult dd_create(dd_device& out);
uint32_t dd_release(dd_device device);  // the references left
// Binds the device to the window whose picture it will show; needed before a
// primary surface is created. window may be null with DDSCL_NORMAL (a device
// that shows nothing).
hresult dd_set_cooperative_level(dd_device device, window_handle window, uint32_t flags);
hresult dd_get_caps(dd_device device, dd_caps& out);
// Calls callback once per mode (width, height, refresh rate, pixel format,
// caps DDSCAPS_MODEX / DDSCAPS_STANDARDVGAMODE) until it returns DDENUMRET_CANCEL.
using dd_mode_callback = int (*)(const dd_surface_desc& mode, void* user);
hresult dd_enum_display_modes(dd_device device, uint32_t flags, dd_mode_callback callback, void* user);
// The desktop's mode (the device's own mode does not change it).
hresult dd_get_display_mode(dd_device device, dd_surface_desc& out);
// Only enumerated modes are accepted (refresh 0 = any); DDERR_INVALIDMODE otherwise.
hresult dd_set_display_mode(dd_device device, uint32_t width, uint32_t height, uint32_t bits_per_pixel,
                            uint32_t refresh_rate, uint32_t flags);
// Hands the screen back to the desktop's own drawing (the menu bar shows).
hresult dd_flip_to_gdi_surface(dd_device device);

// A primary surface (see above) or an off-screen plain surface (DDSD_WIDTH,
// DDSD_HEIGHT; DDSCAPS_OFFSCREENPLAIN, DDSCAPS_SYSTEMMEMORY) in the device's
// mode format. New surfaces hold zeros.
hresult dd_create_surface(dd_device device, const dd_surface_desc& desc, dd_surface& out);
uint32_t dd_surface_release(dd_surface surface);  // a primary takes its back buffer with it
// The back buffer of a flipping primary (caps DDSCAPS_BACKBUFFER); one more
// reference to it.
hresult dd_get_attached_surface(dd_surface surface, uint32_t caps, dd_surface& out);
hresult dd_get_surface_desc(dd_surface surface, dd_surface_desc& out);
// Locks the whole surface: out gets the pixel pointer, pitch, size and format
// (rect must be null). DDERR_SURFACEBUSY while already locked.
hresult dd_lock(dd_surface surface, const rect* r, dd_surface_desc& out, uint32_t flags);
hresult dd_unlock(dd_surface surface);  // DDERR_NOTLOCKED when not locked
// Copies src_rect of src to dst_rect of dst (null = the whole surface); both
// must have the same size and pixel format and lie inside their surfaces
// (DDERR_INVALIDRECT), except that a clipper on dst clips. With
// DDBLT_COLORFILL src is null and fx->fill_color fills dst_rect.
hresult dd_blt(dd_surface dst, const rect* dst_rect, dd_surface src, const rect* src_rect, uint32_t flags,
               const dd_blt_fx* fx);
// Swaps the pages of a flipping primary and shows the new front page.
// DDERR_NOTFLIPPABLE for other surfaces. target must be null.
hresult dd_flip(dd_surface primary, dd_surface target, uint32_t flags);
// Gives a lost surface back its memory (its contents are then undefined).
hresult dd_restore(dd_surface surface);
hresult dd_is_lost(dd_surface surface);  // DD_OK or DDERR_SURFACELOST

// A clipper that limits blits to a window's client area.
hresult dd_create_clipper(dd_clipper& out);
uint32_t dd_clipper_release(dd_clipper clipper);
hresult dd_clipper_set_window(dd_clipper clipper, window_handle window);
// Attaches (one more reference) or, with null, detaches the clipper.
hresult dd_surface_set_clipper(dd_surface surface, dd_clipper clipper);

// An 8-bit palette of 256 entries (flags DDPCAPS_8BIT | DDPCAPS_ALLOW256).
hresult dd_create_palette(dd_device device, uint32_t flags, const palette_entry entries[256], dd_palette& out);
uint32_t dd_palette_release(dd_palette palette);
// Changes count entries from start. When the palette is attached to a visible
// 8-bit primary the picture changes at once.
hresult dd_palette_set_entries(dd_palette palette, uint32_t flags, uint32_t start, uint32_t count,
                               const palette_entry* entries);
hresult dd_palette_get_entries(dd_palette palette, uint32_t start, uint32_t count, palette_entry* out);
// Attaches (one more reference) or, with null, detaches the palette.
hresult dd_surface_set_palette(dd_surface surface, dd_palette palette);

}  // namespace plat
