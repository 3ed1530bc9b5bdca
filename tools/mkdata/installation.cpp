/*
 * Runs the writers in turn and stops at the first failure, so a false result can leave earlier
 * files written but the pack not rebuilt.
 */
#include "tools/mkdata/installation.h"

#include "tools/mkdata/blend_tables.h"
#include "tools/mkdata/editor_glyphs.h"
#include "tools/mkdata/pak.h"
#include "tools/mkdata/palette.h"
#include "tools/mkdata/songs.h"
#include "tools/mkdata/sounds.h"
#include "tools/mkdata/table_files.h"

namespace mkdata {

bool write_installation() {
  return write_sounds() && write_songs() && write_palette() && write_transp() &&
         write_editor_font() && write_tables() &&
         write_pak();  // last: it packs everything above
}

}  // namespace mkdata
