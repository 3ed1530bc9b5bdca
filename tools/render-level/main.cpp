// render-level: loads a definition file, a map file and a palette, renders
// the world from a camera at a given size and writes the frame as a PCX.
//
//   render-level DEF MAP PALETTE OUT.pcx CAM_X CAM_Y CAM_Z [WIDTH HEIGHT]
//                [--transp FILE] [--play] [--mode N]
//   render-level --fixture      writes the fixture level into this folder
//
// --play uses the table loader's renderer settings (light and fog tables on,
// fog from row 50, horizon shifted by -50 %).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/core_hooks.h"
#include "core/ko_core.h"
#include "display/image/ko_img.h"
#include "engine/level.h"
#include "engine/map.h"
#include "engine/render.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "tools/render-level/fixture_level.h"

namespace {

struct options {
  const char* definition = nullptr;
  const char* map = nullptr;
  const char* palette = nullptr;
  const char* out = nullptr;
  double cam[3] = {0, 0, 0};
  int width = 320, height = 200;
  const char* transp = nullptr;
  bool play = false;
  int mode = 0;
};

// The engine's and the library's boxes go to the terminal.
int32_t print_box(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "render-level: %s%s%s\n", caption ? caption : "", caption && *caption ? ": " : "",
               text ? text : "");
  return 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: render-level DEF MAP PALETTE OUT.pcx CAM_X CAM_Y CAM_Z [WIDTH HEIGHT]\n"
               "                    [--transp FILE] [--play] [--mode N]\n"
               "       render-level --fixture\n");
  return 2;
}

bool parse(int argc, char** argv, options& o) {
  std::vector<const char*> plain;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--transp") && i + 1 < argc)
      o.transp = argv[++i];
    else if (!std::strcmp(argv[i], "--mode") && i + 1 < argc)
      o.mode = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--play"))
      o.play = true;
    else
      plain.push_back(argv[i]);
  }
  if (plain.size() != 7 && plain.size() != 9) return false;
  o.definition = plain[0];
  o.map = plain[1];
  o.palette = plain[2];
  o.out = plain[3];
  for (int k = 0; k < 3; ++k) o.cam[k] = std::atof(plain[size_t(4 + k)]);
  if (plain.size() == 9) {
    o.width = std::atoi(plain[7]);
    o.height = std::atoi(plain[8]);
  }
  return o.width > 0 && o.height > 0 && o.width <= 4096 && o.height <= 4096;
}

int render(const options& o) {
  PCX_BITMAP palette_picture{};
  if (!ko_img_load_pcx(&palette_picture, o.palette, KO_IMG_LOAD_PALETTE)) {
    std::fprintf(stderr, "render-level: cannot read the palette %s\n", o.palette);
    return 1;
  }
  if (Load_Level(o.definition, o.map, 1) != 0) {
    std::fprintf(stderr, "render-level: cannot open %s\n", o.definition);
    ko_img_free(&palette_picture);
    return 1;
  }
  if (o.transp) load_transparency_tables(o.transp);
  PCX_BITMAP frame{};
  const KO_RECT size{0, 0, int16_t(o.width), int16_t(o.height)};
  ko_img_create(&frame, &size);
  view.render_target = frame.pixels;
  set_view_size(o.height - 1, o.width - 1);
  init_3d_engine();
  if (o.play) {
    view.shade_cells = view.shade_sprites = 1;
    view.fog_rows = 50;
    view.horizon_shift = -50;
  }
  render_world(o.cam[0], o.cam[1], o.cam[2], uint8_t(o.mode));
  frame.palette = palette_picture.palette;
  const int saved = ko_img_save_pcx(&frame, o.out, nullptr);
  frame.palette = nullptr;
  deinit_3d_engine();
  free_level();
  if (o.transp) free_transparency_tables();
  ko_img_free(&frame);
  ko_img_free(&palette_picture);
  if (!saved) std::fprintf(stderr, "render-level: cannot write %s\n", o.out);
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  KO_CORE_SETUP core_setup;
  core_set_hooks({print_box});
  ko_core_start(&core_setup);
  int result;
  options o;
  if (argc == 2 && !std::strcmp(argv[1], "--fixture"))
    result = fixture::write_level() ? 0 : 1;
  else
    result = parse(argc, argv, o) ? render(o) : usage();
  ko_core_stop();
  return result;
}
