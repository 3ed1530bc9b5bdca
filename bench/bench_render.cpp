// The frame renderer on the fixture table, against one tight 8-bit table
// lookup pass over a frame of the same size (the cost of merely touching
// every pixel once). "ratio" is render time / lookup time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/ko_core.h"
#include "engine/level.h"
#include "engine/map.h"
#include "engine/render.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "tools/render-level/fixture_level.h"

namespace {

using clock_type = std::chrono::steady_clock;

void lookup_pass(const uint8_t* lut, const uint8_t* in, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = lut[in[i]];
}

void BM_render_world(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::vector<uint8_t> frame(size_t(w * h)), copy(frame.size());
  uint8_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = uint8_t(255 - i);
  render_target = frame.data();
  set_view_size(h - 1, w - 1);
  init_3d_engine();
  shade_cells = shade_sprites = 1;
  fog_rows = 50;
  horizon_shift = -50;
  double render_s = 0, lookup_s = 0;
  for (auto _ : state) {
    const auto t0 = clock_type::now();
    render_world(120, 50, 330, 0);
    const auto t1 = clock_type::now();
    lookup_pass(lut, frame.data(), copy.data(), frame.size());
    const auto t2 = clock_type::now();
    benchmark::DoNotOptimize(frame.data());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    render_s += std::chrono::duration<double>(t1 - t0).count();
    lookup_s += std::chrono::duration<double>(t2 - t1).count();
  }
  deinit_3d_engine();
  render_target = nullptr;
  state.counters["ratio"] = lookup_s > 0 ? render_s / lookup_s : 0;
  state.counters["render_us"] = benchmark::Counter(render_s * 1e6 / double(state.iterations()));
}
BENCHMARK(BM_render_world)->Args({320, 200})->Args({640, 480})->Args({1024, 768});

}  // namespace

int main(int argc, char** argv) {
  // The file layer takes the working directory as its start-up directory.
  const auto dir = std::filesystem::temp_directory_path() / "ko-bench-render";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  KO_CORE_SETUP core_setup;
  ko_core_start(&core_setup);
  if (!fixture::write_level() || Load_Level(fixture::DEFINITION, fixture::MAP, 1) != 0) return 1;
  load_transparency_tables(fixture::TRANSP);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  free_level();
  free_transparency_tables();
  ko_core_stop();
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
  return 0;
}
