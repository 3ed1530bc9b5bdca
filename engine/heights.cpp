#include "engine/heights.h"

#include <cstdint>

#include "engine/world.h"

namespace {

// The cell that (x, z) falls in, or null outside the world and on a cell
// with tile 0.
const world_cell* cell_at(double x, double z) {
  if (!level.world || settings.cell_size <= 0) return nullptr;
  if (!(x >= 0 && x < double(settings.world_columns) * settings.cell_size)) return nullptr;
  if (!(z >= 0 && z < double(settings.world_rows) * settings.cell_size)) return nullptr;
  const int64_t col = int64_t(x) / settings.cell_size, row = int64_t(z) / settings.cell_size;
  const world_cell& cell = level.world[row * settings.world_columns + col];
  return cell.tile != 0 ? &cell : nullptr;
}

// A face slopes in one direction only: across x when its two low-x corners
// (0 and 1) are level, else along z, from the far corner 1 to the near
// corner 0. A level face takes the first case and gives its corner height.
double face_height(const int16_t corner[4], double x, double z) {
  if (corner[0] == corner[1])
    return corner[0] +
           double(int64_t(x) % settings.cell_size) * (corner[2] - corner[0]) / settings.cell_size;
  return corner[1] +
         double(int64_t(z) % settings.cell_size) * (corner[0] - corner[1]) / settings.cell_size;
}

}  // namespace

double cell_up_height(double x, double z) {
  const world_cell* cell = cell_at(x, z);
  return cell ? face_height(cell->up, x, z) : NO_HEIGHT;
}

double cell_down_height(double x, double z) {
  const world_cell* cell = cell_at(x, z);
  return cell ? face_height(cell->down, x, z) : NO_HEIGHT;
}
