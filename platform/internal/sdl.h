// The SDL backend's own records: one per window, the text renderer, the menu
// bar and the modal loops.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal/common.h"

namespace plat::sdl {

struct menu_state;

struct sdl_window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The client area as the program drew it (0xFFRRGGBB), and its texture.
  std::vector<uint32_t> canvas;
  int32_t canvas_w = 0, canvas_h = 0;
  SDL_Texture* canvas_texture = nullptr;
  bool canvas_dirty = true;
  // A full-screen page, shown scaled to fit the screen.
  bool fullscreen = false;
  std::vector<uint32_t> page;
  uint32_t page_w = 0, page_h = 0;
  SDL_Texture* page_texture = nullptr;
  SDL_Texture* scaled_texture = nullptr;  // the page at a whole multiple of its size
  int scaled_factor = 0;
  SDL_Rect fit{0, 0, 0, 0};  // where the page lies on the screen
  // Geometry last given to SDL, so that SDL's own reports can be told apart.
  int32_t applied_x = INT32_MIN, applied_y = INT32_MIN, applied_w = -1, applied_h = -1;
  std::string applied_title;
  bool applied_visible = false;
  uint32_t applied_style = 0xFFFFFFFF;
  bool applied_minimized = false;
  bool applied_topmost = false;
  menu_state* menu = nullptr;  // while the menu bar is open
};

sdl_window* of(detail::window_rec& w);
detail::window_rec* window_of_id(uint32_t sdl_id);
bool video_ready();  // SDL's video started
// Draws the window again (picture, menu bar, open menus) and shows it.
void compose(detail::window_rec& w, bool present = true);
// A point in SDL window coordinates mapped onto the full-screen page.
void page_point(const sdl_window& s, int32_t x, int32_t y, int32_t& px, int32_t& py);
// Turns one SDL event into messages (or hands it to an open menu / dialog).
void translate(const SDL_Event& e);
void poll_instance_socket();

// Text in DejaVu Sans. Widths are 0 and nothing is drawn when the font is missing.
int text_width(const std::string& utf8);
int text_height();
void draw_text(SDL_Renderer* r, int x, int y, const std::string& utf8, SDL_Color colour);
void text_to_canvas(sdl_window& s, int x, int y, const std::string& utf8, uint32_t argb);
void forget_renderer(SDL_Renderer* r);  // drops cached textures of a renderer

// Menu bar.
void draw_menu(detail::window_rec& w);
// Routes input to the open menu of w; true when the event was used.
bool menu_event(detail::window_rec& w, const SDL_Event& e);

// Dialogs.
void draw_dialog(detail::window_rec& w);
bool dialog_event(detail::window_rec& w, const SDL_Event& e);
detail::window_rec* modal_dialog();

uint32_t vk_from_sdl(SDL_Keycode key, SDL_Scancode scan);

}  // namespace plat::sdl
