// The frame renderer against one tight 8-bit table lookup pass over a frame
// of the same size (the cost of merely touching every pixel once). "ratio"
// is render time / lookup time. Two worlds: the small fixture level, and the
// Haunthall table as mkdata writes it, seen from the game camera at the
// start of a ball; the Haunthall ratios are printed at the end beside the
// aim.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "core/ko_core.h"
#include "engine/background.h"
#include "engine/level.h"
#include "engine/map.h"
#include "engine/render.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "game/game_hooks.h"
#include "game/table.h"
#include "game/table_view.h"
#include "tests/support/game_hook_recorder.h"
#include "tests/support/play_harness.h"
#include "tools/mkdata/installation.h"
#include "tools/render-level/fixture_level.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr double HAUNTHALL_AIM = 2.0;

std::filesystem::path fixture_dir, haunt_dir;
std::map<std::pair<int, int>, double> haunthall_ratios;

void lookup_pass(const uint8_t* lut, const uint8_t* in, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = lut[in[i]];
}

// Renders the frame once per iteration over a fresh copy of the backdrop,
// and times that against the lookup pass; returns render / lookup.
double measure(benchmark::State& state, const std::vector<uint8_t>& backdrop, double cam_x,
               double cam_y, double cam_z) {
  std::vector<uint8_t> frame(backdrop.size()), copy(backdrop.size());
  uint8_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = uint8_t(255 - i);
  view.render_target = frame.data();
  double render_s = 0, lookup_s = 0;
  for (auto _ : state) {
    std::memcpy(frame.data(), backdrop.data(), frame.size());
    const auto t0 = clock_type::now();
    render_world(cam_x, cam_y, cam_z, 0);
    const auto t1 = clock_type::now();
    lookup_pass(lut, frame.data(), copy.data(), frame.size());
    const auto t2 = clock_type::now();
    benchmark::DoNotOptimize(frame.data());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    render_s += std::chrono::duration<double>(t1 - t0).count();
    lookup_s += std::chrono::duration<double>(t2 - t1).count();
  }
  view.render_target = nullptr;
  const double ratio = lookup_s > 0 ? render_s / lookup_s : 0;
  state.counters["ratio"] = ratio;
  state.counters["render_us"] = benchmark::Counter(render_s * 1e6 / double(state.iterations()));
  return ratio;
}

void BM_render_world(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::filesystem::current_path(fixture_dir);
  if (Load_Level(fixture::DEFINITION, fixture::MAP, 1) != 0) {
    state.SkipWithError("the fixture level did not load");
    return;
  }
  load_transparency_tables(fixture::TRANSP);
  std::vector<uint8_t> backdrop(size_t(w * h), 0);
  view.render_target = backdrop.data();
  set_view_size(h - 1, w - 1);
  init_3d_engine();
  view.shade_cells = view.shade_sprites = 1;
  view.fog_rows = 50;
  view.horizon_shift = -50;
  measure(state, backdrop, 120, 50, 330);
  deinit_3d_engine();
  free_level();
  free_transparency_tables();
}
BENCHMARK(BM_render_world)->Args({320, 200})->Args({640, 480})->Args({1024, 768});

// Haunthall loaded by the game, the ball on the plunger after 60 steps, the
// backdrop the table view draws before the world.
void BM_render_haunthall(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::filesystem::current_path(haunt_dir);
  table_load("level\\haunt1.txt", int16_t(w - 1), int16_t(h - 1));
  if (!table.table_loaded) {
    state.SkipWithError("Haunthall did not load");
    return;
  }
  play_harness(false).tick(60);
  std::vector<uint8_t> backdrop(size_t(w * h), 0);
  view.render_target = backdrop.data();
  draw_background(table.table_cam.x, table.table_cam.y);
  haunthall_ratios[{w, h}] = measure(state, backdrop, table.table_cam.x, table.table_cam.y, view_camera_z());
  table_unload();
}
BENCHMARK(BM_render_haunthall)->Args({640, 480})->Args({320, 200});

// Both data trees in one temporary folder, removed at exit.
bool write_trees(const std::filesystem::path& root) {
  fixture_dir = root / "fixture";
  haunt_dir = root / "haunt";
  std::filesystem::create_directories(fixture_dir);
  std::filesystem::create_directories(haunt_dir);
  std::filesystem::current_path(fixture_dir);
  if (!fixture::write_level()) return false;
  std::filesystem::current_path(haunt_dir);
  return mkdata::write_installation();
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/ko-bench-render-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::filesystem::path root = pattern;
  int status = 1;
  KO_CORE_SETUP core_setup;
  ko_core_start(&core_setup);
  game_set_hooks(game_quiet_hooks());
  if (write_trees(root)) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [size, ratio] : haunthall_ratios)
      std::printf("haunthall %dx%d: %.2f x lookup (aim %.1f)\n", size.first, size.second, ratio,
                  HAUNTHALL_AIM);
    status = 0;
  }
  ko_core_stop();
  std::filesystem::current_path(root.parent_path());
  std::filesystem::remove_all(root);
  return status;
}
