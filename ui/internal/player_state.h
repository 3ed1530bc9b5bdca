// Reset of the player module's own record, called by ui_reset_state().
#pragma once

void ko_player_reset_state();
