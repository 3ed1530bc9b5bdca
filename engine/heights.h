// The heights of a cell's faces at a world point, for code that stands
// things on the world or hangs them under it.
#pragma once

constexpr double NO_HEIGHT = -9999.0;  // outside the world, or an empty cell

// The up face (top) or the down face (bottom) of the cell under (x, z).
double cell_up_height(double x, double z);
double cell_down_height(double x, double z);
