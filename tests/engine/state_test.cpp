// engine_reset_state: every record of the engine back to its start state,
// forgetting what the records point at without freeing it.
#include <gtest/gtest.h>

#include "engine/engine_error.h"
#include "engine/engine_state.h"
#include "engine/internal/background_state.h"
#include "engine/internal/editor_font_state.h"
#include "engine/internal/render_state.h"
#include "engine/internal/sprite_font_state.h"
#include "engine/internal/transp_state.h"
#include "engine/view.h"
#include "engine/world.h"
#include "tests/support/engine_hook_recorder.h"

namespace {

// Memory that no allocator owns: freeing it would be caught.
uint8_t not_allocated[16];
// Gives level.tiles a non-null address; the tiles are never read.
tile_def no_tiles[1];

// One row for each record: change moves some fields off their start values, and at_start tells
// whether those same fields are back. Fields that a row leaves out are not checked.
struct record_case {
  const char* record;
  void (*change)();
  bool (*at_start)();
};

const record_case cases[] = {
    {"settings",
     [] {
       settings.cell_size = 24;
       settings.background_vscale = 300;
     },
     [] { return settings.cell_size == 12 && settings.background_vscale == 150; }},
    {"level",
     [] {
       level.tiles = no_tiles;
       level.object_count = 5;
       level.tile_buffer_size = 9;
     },
     [] { return !level.tiles && level.object_count == 0 && level.tile_buffer_size == 0; }},
    {"view",
     [] {
       view.focal_x = 1;
       // This flag starts at 1, so the change has to clear it for the reset to show.
       view.draw_side_faces = 0;
       view.render_target = not_allocated;
     },
     [] { return view.focal_x == 200 && view.draw_side_faces == 1 && !view.render_target; }},
    {"transp",
     [] {
       transp.transp_tables[4] = not_allocated;
       transp.transp_count = 5;
       transp.full_light_row = not_allocated;
     },
     [] { return !transp.transp_tables[4] && transp.transp_count == 0 && !transp.full_light_row; }},
    {"editor",
     [] {
       editor.editor_font = not_allocated;
       // The loaded font maps 'a' to 0, the same as the start value, so only another number such
       // as 9 can show that the map was cleared.
       editor.editor_font_map['a'] = 9;
     },
     [] { return !editor.editor_font && editor.editor_font_map['a'] == 0; }},
    {"backdrop",
     [] {
       backdrop.background_picture = {{1, 1, not_allocated}, 1};
       backdrop.background_resized.allocated = 1;
     },
     [] { return !backdrop.background_picture.loaded && !backdrop.background_resized.allocated; }},
    {"renderer", [] { renderer.row_length_table = not_allocated; },
     [] { return !renderer.row_length_table; }},
    {"sprite_font", [] { sprite_font.sprite_font_map['A'] = 200; },
     [] { return sprite_font.sprite_font_map['A'] == 0; }},
    // The installed hooks go back to the engine's defaults.
    {"hooks", [] { install_engine_hook_recorder(); },
     [] {
       // The request is made after the reset: if the recorder were still installed it would count
       // this one, and the result would not be 0.
       engine_request_close();
       return engine_close_requests() == 0;
     }},
};

TEST(EngineState, TheResetPutsEveryRecordBackToItsStart) {
  // Each row is changed, reset and checked before the next, so a failure names the record that
  // kept its change. A new record needs a row of its own here.
  for (const record_case& c : cases) {
    c.change();
    engine_reset_state();
    EXPECT_TRUE(c.at_start()) << c.record;
  }
}

}  // namespace
