// The engine's time-driven world, advanced once per game tick in this order:
// animated bitmaps, moving cells, animated objects. dt is in the definition
// file's time units (0.9 per tick in play).
#pragma once

void update_animated_bitmaps(double dt);
void update_moving_cells(double dt);
void update_animated_objects(double dt);
