// Dialogs on the SDL backend: a window of its own with lines of text, push
// buttons and icons, run modally while the owner takes no input.

#include "platform/internal/sdl.h"

namespace plat::sdl {

using namespace detail;

namespace {

// backend_dialog_loop handles SDL events until the dialog's window is gone or marked as ended,
// while draw_dialog paints it and dialog_event turns keys and clicks into WM_COMMAND messages. The
// dialog's own handler decides what a command means. The open dialog and the held button sit in
// one shared record, so a nested loop saves the outer handle and puts it back when it ends.
struct dialog_state {
  window_handle open_dialog = nullptr;
  int pressed = -1;  // index of the button held down
};
dialog_state dialogs;

SDL_Rect item_rect(const dialog_item_template& it) { return {it.x, it.y, it.width, it.height}; }

void command(window_rec& w, int32_t id) { send_message(handle_of(w), WM_COMMAND, static_cast<wparam>(id), 0); }

void draw_icon(SDL_Renderer* r, const dialog_item_template& it) {
  const icon_template* icon = find_icon(it.text);
  if (!icon || !icon->pixels) return;
  // The surface borrows the icon's pixels without copying them, and the texture takes its own
  // copy, so the surface can go at once.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon->pixels), icon->width,
                                                            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
  SDL_FreeSurface(surface);
  if (!t) return;
  SDL_Rect dst = item_rect(it);
  SDL_RenderCopy(r, t, nullptr, &dst);
  SDL_DestroyTexture(t);
}

}  // namespace

// The record keeps a handle, not a pointer, so a window that has gone is looked up as null.
window_rec* modal_dialog() { return dialogs.open_dialog ? find(dialogs.open_dialog) : nullptr; }

void draw_dialog(window_rec& w) {
  sdl_window* s = of(w);
  if (!s || !w.dialog) return;
  SDL_Renderer* r = s->renderer;
  SDL_SetRenderDrawColor(r, 236, 236, 236, 255);
  SDL_RenderClear(r);
  for (uint32_t i = 0; i < w.dialog->item_count; ++i) {
    const dialog_item_template& it = w.dialog->items[i];
    std::string text = utf8_from_1252(w.item_texts[i].c_str());
    SDL_Rect rc = item_rect(it);
    switch (it.kind) {
      case DLG_STATIC:
        draw_text(r, rc.x, rc.y, text, {20, 20, 20, 255});
        break;
      case DLG_BUTTON: {
        bool down = dialogs.pressed == static_cast<int>(i);
        SDL_SetRenderDrawColor(r, down ? 200 : 250, down ? 200 : 250, down ? 200 : 250, 255);
        SDL_RenderFillRect(r, &rc);
        SDL_SetRenderDrawColor(r, 110, 110, 110, 255);
        SDL_RenderDrawRect(r, &rc);
        draw_text(r, rc.x + (rc.w - text_width(text)) / 2, rc.y + (rc.h - text_height()) / 2, text, {20, 20, 20, 255});
        break;
      }
      case DLG_ICON:
        draw_icon(r, it);
        break;
    }
  }
}

bool dialog_event(window_rec& w, const SDL_Event& e) {
  if (!w.dialog) return false;
  if (e.type == SDL_KEYDOWN) {
    SDL_Scancode sc = e.key.keysym.scancode;
    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER || sc == SDL_SCANCODE_SPACE) command(w, IDOK);
    if (sc == SDL_SCANCODE_ESCAPE) command(w, IDCANCEL);
    return true;
  }
  if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return e.type == SDL_KEYUP;
  if (e.button.button != SDL_BUTTON_LEFT) return true;
  SDL_Point p{e.button.x, e.button.y};
  // Where buttons overlap the last one wins, which is also the one drawn on top.
  int under = -1;
  for (uint32_t i = 0; i < w.dialog->item_count; ++i) {
    SDL_Rect rc = item_rect(w.dialog->items[i]);
    if (w.dialog->items[i].kind == DLG_BUTTON && SDL_PointInRect(&p, &rc)) under = static_cast<int>(i);
  }
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    dialogs.pressed = under;
  } else {
    int was = dialogs.pressed;
    // Cleared before the command is sent, since the handler runs inside that call and may open a
    // dialog that uses the same field. A press that slides off its button before release sends
    // nothing.
    dialogs.pressed = -1;
    if (was >= 0 && was == under) command(w, w.dialog->items[was].id);
  }
  compose(w);
  return true;
}

}  // namespace plat::sdl

namespace plat::detail {

using namespace sdl;

void backend_dialog_loop(window_rec& dialog) {
  window_handle h = handle_of(dialog);
  window_handle outer = dialogs.open_dialog;
  dialogs.open_dialog = h;
  if (sdl_window* s = of(dialog); s && s->window) SDL_RaiseWindow(s->window);
  compose(dialog);
  auto ended = [h] {
    window_rec* w = find(h);
    return !w || w->dialog_ended;
  };
  while (!ended()) {
    if (!video_ready()) {
      send_message(h, WM_COMMAND, IDOK, 0);  // nothing can be shown: take the default button
      // The handler may ignore IDOK, and without this the loop would never finish.
      if (!ended()) end_dialog(h, 0);
      break;
    }
    bool busy = false;
    SDL_Event e;
    // ended() is asked first, so no event is taken from the queue once the dialog is over.
    while (!ended() && SDL_PollEvent(&e)) {
      busy = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && window_of_id(e.window.windowID) == find(h)) {
        send_message(h, WM_COMMAND, IDCANCEL, 0);
        continue;
      }
      translate(e);
    }
    // With a null pointer SDL leaves the event in the queue for the next poll; the wait only keeps
    // an idle loop from spinning.
    if (!busy && !ended()) SDL_WaitEventTimeout(nullptr, 10);
  }
  dialogs.open_dialog = outer;
}

}  // namespace plat::detail
