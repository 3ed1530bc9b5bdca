#include "installation.h"

#include "editor_font.h"
#include "pak.h"
#include "palette.h"
#include "songs.h"
#include "sounds.h"
#include "table_files.h"
#include "transp.h"

namespace mkdata {

bool write_installation() {
  return write_sounds() && write_songs() && write_palette() && write_transp() &&
         write_editor_font() && write_tables() &&
         write_pak();  // last: it packs everything above
}

}  // namespace mkdata
