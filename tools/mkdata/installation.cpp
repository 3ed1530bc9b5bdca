#include "installation.h"

#include "blend_tables.h"
#include "editor_glyphs.h"
#include "pak.h"
#include "palette.h"
#include "songs.h"
#include "sounds.h"
#include "table_files.h"

namespace mkdata {

bool write_installation() {
  return write_sounds() && write_songs() && write_palette() && write_transp() &&
         write_editor_font() && write_tables() &&
         write_pak();  // last: it packs everything above
}

}  // namespace mkdata
