// The image library's PCX reader: the input is the picture file. A picture
// that loads is blitted and measured every way, then saved and read again.
#include <cstdint>
#include <cstring>

#include "display/image/image_hooks.h"
#include "display/image/image_state.h"
#include "display/image/ko_img.h"
#include "tests/fuzz/core_fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_enter_scratch_dir();
  fuzz_write("in.pcx", data, size);
  fuzz_core core(false);
  PCX_BITMAP img{};
  for (uint32_t flags : {0u, KO_IMG_LOAD_PALETTE}) {
    if (!ko_img_load_pcx(&img, "in.pcx", flags)) continue;
    PCX_BITMAP screen{};
    const KO_RECT size{0, 0, 97, 61};
    ko_img_create(&screen, &size);
    for (uint8_t blit_flags : {0, 1, 2, 3, 6, 8, 9, 12, 18})
      ko_img_blit_transparent(&screen, &img, nullptr, nullptr, blit_flags);
    ko_img_store_bounds(&img, nullptr);
    ko_img_save_pcx(&img, "out.pcx", &img.bounds);
    PCX_BITMAP again{};
    if (ko_img_load_pcx(&again, "out.pcx", flags)) ko_img_free(&again);
    ko_img_free(&screen);
    ko_img_free(&img);
  }
  ko_img_free_own_line_buffer();
  image_reset_state();
  return 0;
}
