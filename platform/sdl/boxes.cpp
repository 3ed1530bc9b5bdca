// Message boxes through SDL; where SDL cannot show one (no display), the box
// goes to standard error and is answered with its default button.

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/internal/sdl.h"

namespace plat {

namespace {

// One button: the id that message_box() returns and its label, a string literal that outlives the
// call to SDL.
struct button {
  int id;
  const char* text;
};

// Order matters: the first button answers the Return key and is the reply when no box can be
// shown. Unlisted types get a single OK.
std::vector<button> buttons_for(uint32_t type) {
  switch (type) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

uint32_t icon_flags(uint32_t flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

// The converted strings and the button lists stay alive until SDL returns, because the box only
// points to them.
int message_box(window_handle owner, const char* text, const char* caption, uint32_t flags) {
  std::string body = detail::utf8_from_1252(text);
  std::string title = detail::utf8_from_1252(caption);
  std::vector<button> list = buttons_for(flags & MB_TYPEMASK);
  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < list.size(); ++i) {
    uint32_t f = 0;
    if (i == 0) f |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // A lone OK button gets both flags, so Return and Escape both answer it.
    if (list[i].id == IDCANCEL || list[i].id == IDNO || list.size() == 1) f |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({f, list[i].id, list[i].text});
  }
  SDL_Window* parent = nullptr;
  // A hidden owner is not used as parent; the box then stands alone.
  if (detail::window_rec* w = detail::find(owner); w && w->backend && w->visible) {
    parent = sdl::of(*w)->window;
  }
  SDL_MessageBoxData box{icon_flags(flags), parent, title.c_str(), body.c_str(), static_cast<int>(data.size()),
                         data.data(), nullptr};
  int pressed = 0;
  // SDL reports -1 when the box is closed without a button. That is treated like a failure: the
  // text goes to standard error and the first button's id is returned.
  if (SDL_ShowMessageBox(&box, &pressed) == 0 && pressed > 0) return pressed;
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), body.c_str());
  return list.front().id;
}

}  // namespace plat
