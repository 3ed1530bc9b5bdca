// Puts every piece of the display's state back to its start: the records of
// the device, the screen, the window, the splash, the back end and each
// file's own. It forgets and does not free; whoever owns blocks or handles
// the display holds releases them first (ko_dsp_close, ko_splash_close).
#pragma once

void display_reset_state();
