// The start-up check. Here the probe asks the platform layer's display
// device for what the game needs (a device, the normal cooperative level and
// a primary surface) and releases everything it made before it returns.
#include "display/internal/dsp_state.h"
#include "display/ko_dx.h"

using namespace plat;

void ko_dx_get_version(int32_t* version, int32_t* platform) {
  *version = 0;
  *platform = 0;
  dd_device device = nullptr;
  if (dd_create(device) != DD_OK) {
    debug_output("Couldn't create DDraw\r\n");
    return;
  }
  *platform = 1;
  *version = 0x300;
  dd_surface primary = nullptr;
  dd_surface_desc d = {};
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  if (dd_set_cooperative_level(device, nullptr, DDSCL_NORMAL) != DD_OK) {
    debug_output("Couldn't Set coop level\r\n");
    *version = 0;
  } else if (dd_create_surface(device, d, primary) != DD_OK) {
    debug_output("Couldn't CreateSurface\r\n");
    *version = 0;
  } else {
    *version = 0x500;
    dd_surface_release(primary);
  }
  dd_release(device);
}

int32_t ko_dx_check(KO_DX_CHECK* check) {
  ko_dx_get_version(&check->version, &check->platform);
  if (check->version >= 0x500 && check->platform == 1) return 1;
  ko_win_msgbox(
      "Sorry, but this program requires Direct/X 5.0 or newer to be installed on a Windows 9x system. Click Ok to "
      "exit.",
      nullptr, MB_OK);
  return 0;
}

void ko_dx_deinit() {}
