#include "installation.h"

#include "sounds.h"

namespace mkdata {

bool write_installation() {
  return write_sounds();
}

}  // namespace mkdata
