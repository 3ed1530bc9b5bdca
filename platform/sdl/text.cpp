// Text for the menu bar, dialogs and the splash line: DejaVu Sans through
// SDL_ttf, with the rendered strings kept per renderer.

#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "platform/internal/sdl.h"

namespace plat::sdl {

namespace {

// draw_text keeps each rendered string as a texture and copies it on later calls, while
// text_to_canvas blends the letters into a window's pixel canvas and caches nothing. Both get the
// font from get_font, which loads it on first use. Without a font, sizes are 0 and drawing does
// nothing, so callers need no check. forget_renderer drops a renderer's textures.
constexpr const char* font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int font_size = 12;

using key = std::tuple<SDL_Renderer*, std::string, uint32_t>;

struct text_state {
  TTF_Font* font = nullptr;
  bool tried = false;
  // A texture belongs to one renderer, hence the renderer in the key.
  std::map<key, SDL_Texture*> cache;  // the rendered strings
};
text_state fonts;

TTF_Font* get_font() {
  if (!fonts.tried) {
    // Set before the attempt, so a missing font is not looked for again on every call.
    fonts.tried = true;
    if (TTF_WasInit() || TTF_Init() == 0) fonts.font = TTF_OpenFont(font_path, font_size);
  }
  return fonts.font;
}

// Widened before the shift; {20, 20, 20, 255} gives 0xFF141414.
uint32_t pack(SDL_Color c) { return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

int text_width(const std::string& utf8) {
  int w = 0, h = 0;
  if (!get_font() || utf8.empty() || TTF_SizeUTF8(fonts.font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int text_height() { return get_font() ? TTF_FontHeight(fonts.font) : 0; }

void draw_text(SDL_Renderer* r, int x, int y, const std::string& utf8, SDL_Color colour) {
  if (!get_font() || utf8.empty()) return;
  key k{r, utf8, pack(colour)};
  // A reference into the map, so the new texture is stored by assigning to t.
  SDL_Texture*& t = fonts.cache[k];
  if (!t) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(fonts.font, utf8.c_str(), colour);
    if (!s) return;
    t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!t) return;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_Rect dst{x, y, w, h};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

void text_to_canvas(sdl_window& s, int x, int y, const std::string& utf8, uint32_t argb) {
  if (!get_font() || utf8.empty()) return;
  // The alpha of argb is ignored; the letters are drawn at full strength.
  SDL_Color c{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb), 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(fonts.font, utf8.c_str(), c);
  if (!rendered) return;
  SDL_Surface* argb_surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb_surface) return;
  SDL_LockSurface(argb_surface);
  for (int row = 0; row < argb_surface->h; ++row) {
    int cy = y + row;
    // Text may hang over any edge of the canvas; only the part inside is written.
    if (cy < 0 || cy >= s.canvas_h) continue;
    const uint32_t* src =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb_surface->pixels) + row * argb_surface->pitch);
    for (int col = 0; col < argb_surface->w; ++col) {
      int cx = x + col;
      if (cx < 0 || cx >= s.canvas_w) continue;
      uint32_t a = src[col] >> 24;
      uint32_t& d = s.canvas[static_cast<size_t>(cy) * s.canvas_w + cx];
      // Weighted by the letter's coverage: white at 128 over black gives 255 * 128 / 255 = 128.
      auto mix = [a](uint32_t fg, uint32_t bg) { return (fg * a + bg * (255 - a)) / 255; };
      uint32_t r = mix((src[col] >> 16) & 255, (d >> 16) & 255);
      uint32_t g = mix((src[col] >> 8) & 255, (d >> 8) & 255);
      uint32_t b = mix(src[col] & 255, d & 255);
      d = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UnlockSurface(argb_surface);
  SDL_FreeSurface(argb_surface);
  s.canvas_dirty = true;
}

// Call it before the renderer is destroyed, since SDL frees a renderer's textures along with it.
void forget_renderer(SDL_Renderer* r) {
  for (auto it = fonts.cache.begin(); it != fonts.cache.end();) {
    if (std::get<0>(it->first) == r) {
      SDL_DestroyTexture(it->second);
      it = fonts.cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat::sdl
