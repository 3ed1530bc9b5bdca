// Frames of every Haunthall variant from the game camera at 320 x 200 and
// 640 x 480, kept as hashes: at the start (the ball on the plunger) and in
// play after a scripted launch. With HAUNT_FRAMES set to a folder the frames
// are also written there as PCX pictures for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "display/image/ko_img.h"
#include "engine/view.h"
#include "game/ball.h"
#include "game/game_rules.h"
#include "game/game_tick.h"
#include "game/table.h"
#include "game/table_view.h"
#include "tests/tools/haunt_env.h"

namespace {

struct frame_case {
  int variant, width, height;
  uint32_t start, play;  // FNV-1a hashes of the two frames
};

uint32_t fnv1a(const std::vector<uint8_t>& p) {
  uint32_t h = 2166136261u;
  for (uint8_t b : p) h = (h ^ b) * 16777619u;
  return h;
}

class HaunthallView : public haunt_test, public ::testing::WithParamInterface<frame_case> {
 protected:
  std::vector<uint8_t> frame(const char* tag) {
    const frame_case& c = GetParam();
    std::vector<uint8_t> pixels(size_t(c.width * c.height), 0);
    view.render_target = pixels.data();
    view_draw_frame();
    view.render_target = nullptr;
    if (const char* dir = std::getenv("HAUNT_FRAMES")) save(pixels, dir, tag);
    return pixels;
  }
  void save(std::vector<uint8_t>& pixels, const std::string& dir, const char* tag) {
    const frame_case& c = GetParam();
    PCX_BITMAP palette{};
    ASSERT_TRUE(ko_img_load_pcx(&palette, "data\\palette.pcx", KO_IMG_LOAD_PALETTE));
    PCX_BITMAP image{};
    const KO_RECT size{0, 0, int16_t(c.width), int16_t(c.height)};
    ko_img_create(&image, &size);
    std::copy(pixels.begin(), pixels.end(), image.pixels);
    image.palette = palette.palette;
    const std::string name = "haunt" + std::to_string(c.variant) + "_" + std::to_string(c.width) + "_" + tag + ".pcx";
    // Written from the folder asked for: the tree itself is only read.
    const std::filesystem::path tree = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ko_img_save_pcx(&image, name.c_str(), nullptr);
    std::filesystem::current_path(tree);
    image.palette = nullptr;
    ko_img_free(&image);
    ko_img_free(&palette);
  }
};

TEST_P(HaunthallView, FramesFromTheGameCamera) {
  const frame_case& c = GetParam();
  const std::string name = level_name(c.variant);
  table_load(name.c_str(), int16_t(c.width - 1), int16_t(c.height - 1));
  ASSERT_TRUE(table.table_loaded);
  tick(60);
  EXPECT_EQ(fnv1a(frame("start")), c.start);
  pull_plunger(70);
  tick(329);
  EXPECT_EQ(fnv1a(frame("play")), c.play);
}

INSTANTIATE_TEST_SUITE_P(Frames, HaunthallView,
                         ::testing::Values(frame_case{1, 320, 200, 2691058449u, 3205459051u},
                                           frame_case{2, 320, 200, 2691058449u, 1178174252u},
                                           frame_case{3, 320, 200, 2691058449u, 3797882072u},
                                           frame_case{1, 640, 480, 229355877u, 2032276314u},
                                           frame_case{2, 640, 480, 229355877u, 3236800185u},
                                           frame_case{3, 640, 480, 229355877u, 686918759u}));

}  // namespace
