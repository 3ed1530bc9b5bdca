#include "display/image/image_hooks.h"

#include "core/hook_fill.h"
#include "core/ko_mem.h"
#include "display/image/image_state.h"
#include "display/image/line_buffer.h"

namespace {

// Unlike the other libraries' defaults these answer with storage of the
// image library's own, since pictures are saved and blitted before the
// display exists (and in the tools, which have none).
const uint8_t black_palette[768] = {};

const uint8_t* own_palette() { return black_palette; }
uint8_t* own_line_buffer(int32_t size);

constexpr image_hooks defaults = {own_palette, own_line_buffer};

struct hook_state {
  image_hooks installed = defaults;
  KO_LINE_BUFFER own_buffer = {nullptr, 0};
};
hook_state hook;

uint8_t* own_line_buffer(int32_t size) { return ko_img_line_buffer_grow(&hook.own_buffer, size); }

}  // namespace

void image_set_hooks(const image_hooks& hooks) {
  hook_fill(hook.installed, hooks, defaults, &image_hooks::display_palette, &image_hooks::line_buffer);
}

const image_hooks& image_hook() { return hook.installed; }

void ko_img_free_own_line_buffer() {
  if (hook.own_buffer.data) ko_mem_free(hook.own_buffer.data);
  hook.own_buffer = {nullptr, 0};
}

void image_reset_state() { hook = {}; }
