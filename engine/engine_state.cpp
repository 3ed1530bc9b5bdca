/*
 * Clears the shared records by plain assignment, and the records hidden inside modules, such as
 * the loader's in its anonymous namespace, through the reset function each module supplies.
 */
#include "engine/engine_state.h"

#include "engine/internal/background_state.h"
#include "engine/internal/editor_font_state.h"
#include "engine/internal/private_state.h"
#include "engine/internal/render_state.h"
#include "engine/internal/sprite_font_state.h"
#include "engine/internal/transp_state.h"
#include "engine/view.h"
#include "engine/world.h"

void engine_reset_state() {
  settings = {};
  level = {};
  view = {};
  transp = {};
  editor = {};
  backdrop = {};
  renderer = {};
  sprite_font = {};
  loader_reset_state();
  map_reset_state();
  render_reset_state();
  raster_reset_state();
  engine_hooks_reset_state();
}
