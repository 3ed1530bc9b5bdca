#include "installation.h"

#include "editor_glyphs.h"
#include "palette.h"
#include "songs.h"
#include "sounds.h"
#include "blend_tables.h"

namespace mkdata {

bool write_installation() {
  return write_sounds() && write_songs() && write_palette() && write_transp() &&
         write_editor_font();
}

}  // namespace mkdata
