// A small lit table for the view: a checked floor between two raised side
// walls, a background picture, scenery posts, a rail, and HUD sprites of
// their own colours (housing 11, plunger 12, ball icon 9). The text hook
// draws each text as a framed row of bars into the frame, so the LCD and the
// score show up in pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/image/ko_img.h"
#include "engine/level.h"
#include "engine/objects.h"
#include "engine/view.h"
#include "engine/world.h"
#include "tests/game/rules_fixture.h"
#include "tools/assets/bytes.h"
#include "tools/assets/engine_pcx.h"

// Builds a small table from files it writes itself and has the view draw it into a frame in
// memory, which tests can count colours in, hash or save. Loading comes first: it writes pictures,
// definitions, map and level, loads them, sets up the HUD sprites, then points the view at the
// frame and installs the text hook. The pictures use separate colour numbers, so a pixel's colour
// tells what drew it.
constexpr uint8_t ICON_COLOUR = 9;
constexpr uint8_t LCD_FRAME_COLOUR = 14;
constexpr uint8_t SCORE_FRAME_COLOUR = 15;

inline void view_test_draw_text(const char* text, const KO_RECT* r, uint32_t) {
  // The box is recognised by its height on the screen: the LCD starts at row 2 and the score at
  // row 25, or at rows 4 and 60 in a view 480 pixels high.
  const uint8_t colour = r->y < 20 ? LCD_FRAME_COLOUR : SCORE_FRAME_COLOUR;
  // Clips to the view, whose maximums are inclusive. The bars below are not held to the box, so a
  // long text could otherwise write outside the frame.
  auto plot = [](int x, int y, uint8_t c) {
    if (x >= 0 && x <= view.view_max_x && y >= 0 && y <= view.view_max_y)
      view.render_target[static_cast<size_t>(y) * (view.view_max_x + 1) + x] = c;
  };
  for (int x = r->x; x < r->x + r->w; ++x) {
    plot(x, r->y, colour);
    plot(x, r->y + r->h - 1, colour);
  }
  for (int y = r->y; y < r->y + r->h; ++y) {
    plot(r->x, y, colour);
    plot(r->x + r->w - 1, y, colour);
  }
  for (int i = 0; text[i]; ++i) {
    if (text[i] == ' ') continue;
    // The character picks one of four bar heights: 2, 5, 8 or 11 pixels in a box 16 high. The
    // unsigned cast keeps the remainder from going negative for characters above 127.
    const int bar = 2 + (static_cast<uint8_t>(text[i]) % 4) * (r->h - 4) / 4;
    for (int y = r->y + r->h - 2 - bar; y < r->y + r->h - 2; ++y)
      for (int x = r->x + 2 + 4 * i; x < r->x + 4 + 4 * i; ++x) plot(x, y, colour);
  }
}

class view_test : public rules_test {
 protected:
  // One byte per pixel, rows packed without padding. The view holds a pointer into it after
  // loading, so refill it at the same size only.
  std::vector<uint8_t> frame;

  void TearDown() override {
    // The frame dies with the test object, so the view lets go of it first.
    view.render_target = nullptr;
    rules_test::TearDown();
  }

  // A failed ASSERT leaves only this helper; the caller carries on with the failure recorded.
  static void picture(const std::string& name, int32_t w, int32_t h, uint8_t (*colour)(int, int)) {
    assets::engine_pcx_picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.pixels.push_back(colour(x, y));
    ASSERT_TRUE(assets::write_file(name, assets::engine_pcx_bytes(p)));
  }

  // Loads the view table for a view of width x height pixels.
  void load_view_table(int width, int height) {
    picture("pics\\check.pcx", 32, 32, [](int x, int y) -> uint8_t { return ((x / 8 + y / 8) % 2) ? 20 : 21; });
    picture("pics\\wall.pcx", 32, 32, [](int x, int y) -> uint8_t { return (y % 8 == 0 || x % 16 == 0) ? 24 : 25; });
    picture("pics\\back.pcx", 64, 40, [](int, int y) -> uint8_t { return static_cast<uint8_t>(32 + y * 16 / 40); });
    picture("pics\\post.pcx", 8, 16, [](int x, int) -> uint8_t { return x < 2 ? 28 : 29; });
    picture("pics\\icon.pcx", 8, 8, [](int x, int y) -> uint8_t { return (x + y) % 7 == 0 ? 0 : ICON_COLOUR; });
    picture("pics\\house.pcx", 8, 32, [](int x, int) -> uint8_t { return x == 0 || x == 7 ? 10 : 11; });
    picture("pics\\plung.pcx", 6, 12, [](int, int y) -> uint8_t { return y < 3 ? 13 : 12; });
    def.background("pics\\back.pcx", 150, 150);
    def.floor("CHK", "pics\\check.pcx").wall("BRK", "pics\\wall.pcx");
    def.sprite_bitmap("POST", "pics\\post.pcx").sprite_bitmap("ICON", "pics\\icon.pcx");
    def.sprite_bitmap("HOUSE", "pics\\house.pcx").sprite_bitmap("PLUNG", "pics\\plung.pcx");
    def.tile(5, "CHK", "NULL", "NULL", "NULL", "NULL", "NULL");
    def.tile(6, "CHK", "NULL", "BRK", "BRK", "BRK", "BRK");
    for (int r = 0; r < map.rows; ++r)
      for (int c = 0; c < map.columns; ++c) {
        assets::map_cell_record& cell = map.cells[static_cast<size_t>(r) * map.columns + c];
        const bool wall = c == 0 || c >= 25;
        cell.tile = wall ? 6 : 5;
        for (int k = 0; k < 4; ++k) {
          cell.up[k] = static_cast<int16_t>(wall ? 24 : 0);
          cell.down[k] = -10;
        }
      }
    add_object(5, 80, 0, 300);
    add_object(5, 220, 0, 360);
    add_object(30, 150, 0, 330);
    level_text_file l = level_header();
    l.section("Rail_01").key("Line_01", "3,0,10,10,0,20,10");
    write_engine_files("t");
    ASSERT_TRUE(assets::write_file("level\\t.txt", l.text));
    // The loader takes the last column and row, not the size: 319 and 199 for a view of 320 x 200.
    table_load("level\\t.txt", static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1));
    ASSERT_TRUE(table.table_loaded);
    hud_sprite(5, "POST", 24, 8, 0, 0);
    for (int i = 1; i <= level.object_count; ++i)
      if (level.objects[i].sprite == 5) {
        // Sprite 5 was redefined after the objects were made, so those showing it take it again
        // and are moved to where they already stand.
        set_object_sprite(i);
        move_object(static_cast<int16_t>(i), level.objects[i].x, level.objects[i].y,
                    level.objects[i].z);
      }
    hud_sprite(1, "BALL", 6, 6, 0, 0);
    hud_sprite(2, "ICON", 6, 6, 0, 0);
    hud_sprite(7, "HOUSE", 34, 9, 146, 60);
    hud_sprite(8, "PLUNG", 12, 6, 147, 62);
    frame.assign(static_cast<size_t>(width) * height, 0);
    view.render_target = frame.data();
    // Only text drawing is replaced. The recorder's other hooks stay, so tests can still read
    // calls such as message_show from its log.
    game_hooks hooks = game_hook_recorder();
    hooks.game_draw_text = view_test_draw_text;
    game_set_hooks(hooks);
  }

  // Height comes before width here. The bitmap name must be one that the loaded definitions
  // contain.
  static void hud_sprite(int n, const char* bitmap, int16_t height, int16_t width, int16_t x, int16_t y) {
    sprite_def& s = level.sprites[n];
    s.bitmap = static_cast<int16_t>(find_sprite_bitmap(bitmap));
    s.height = height;
    s.width = width;
    s.values[0] = x;
    s.values[1] = y;
  }

  int count_colour(uint8_t colour) const {
    int n = 0;
    for (uint8_t p : frame) n += p == colour;
    return n;
  }

  // Each pixel is mixed in by XOR and multiplication modulo 2^64, so position matters as well as
  // colour. The golden hashes depend on both constants and on the row order.
  uint64_t frame_hash() const {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t p : frame) h = (h ^ p) * 1099511628211ull;
    return h;
  }

  // Writes the frame as an 8-bit PCX picture with a palette made for it.
  void save_frame(const std::string& name) const {
    KO_PALETTE pal{};
    // Odd multipliers give 256 different values modulo 256, so colours not listed below stay
    // distinct from one another.
    for (int i = 0; i < 256; ++i) {
      pal.rgb[i][0] = static_cast<uint8_t>(i * 37 % 256);
      pal.rgb[i][1] = static_cast<uint8_t>(i * 91 % 256);
      pal.rgb[i][2] = static_cast<uint8_t>(i * 53 % 256);
    }
    auto set = [&](int i, int r, int g, int b) {
      pal.rgb[i][0] = static_cast<uint8_t>(r);
      pal.rgb[i][1] = static_cast<uint8_t>(g);
      pal.rgb[i][2] = static_cast<uint8_t>(b);
    };
    set(0, 0, 0, 0);
    set(7, 230, 230, 240);    // ball
    set(9, 250, 200, 40);     // ball icons
    set(10, 90, 60, 30);      // housing edge
    set(11, 150, 110, 60);    // housing
    set(12, 200, 40, 40);     // plunger
    set(13, 250, 250, 250);   // plunger tip
    set(14, 40, 250, 120);    // LCD
    set(15, 250, 250, 120);   // score
    set(16, 255, 0, 255);     // collision overlay
    set(20, 30, 90, 40);      // floor
    set(21, 40, 120, 60);
    set(24, 110, 60, 50);     // walls
    set(25, 150, 80, 60);
    set(28, 80, 80, 200);     // posts
    set(29, 120, 120, 240);
    for (int i = 0; i < 16; ++i) set(32 + i, 10 + i * 4, 10 + i * 3, 40 + i * 8);  // sky
    PCX_BITMAP image{};
    image.width = static_cast<int16_t>(view.view_max_x + 1);
    image.height = static_cast<int16_t>(view.view_max_y + 1);
    image.w = image.width;
    image.h = image.height;
    image.palette = &pal;
    image.pixels = const_cast<uint8_t*>(frame.data());
    ASSERT_EQ(ko_img_save_pcx(&image, name.c_str(), nullptr), 1);
  }
};
