// The copy of the 8-bit screen buffer into a surface of each depth, timed in
// one loop with a memcpy of the same output bytes (the two alternate, so a
// busy machine slows both alike), and at 32 bits also beside SDL's own blit
// of the same frame from an 8-bit paletted surface to an XRGB8888 one. Each
// figure is the median of its iterations; after the runs every ratio is
// printed beside its aim.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "display/display_state.h"
#include "display/internal/backends.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Aims for the 32-bit copy: its time as a multiple of memcpy's by frame
// size, and how many times SDL's blit it should be faster than.
constexpr double AIM_LARGE = 1.2;
constexpr double AIM_SMALL = 2.5;
constexpr double AIM_SDL = 1.5;

struct frame {
  int32_t w, h, bpp;
  std::vector<uint8_t> screen;
  std::vector<uint8_t> surface;
  std::vector<uint8_t> source;  // memcpy baseline: as many bytes as the surface gets
  std::vector<uint8_t> palette;
  KO_SURFACE_DESC desc;
  KO_DSP_IMAGE image;
  frame(int32_t width, int32_t height, int32_t bits)
      : w(width), h(height), bpp(bits), screen(static_cast<size_t>(w) * h),
        surface(static_cast<size_t>(w) * h * (bpp / 8)), source(surface.size(), 7), palette(768) {
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i * 31 + i / 640);
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
    desc = {surface.data(), w * (bpp / 8), w, h};
    image = {screen.data(), 0, 0, w, h};
    display_reset_state();
    ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F);
    backend.ko_dsp_backend.set_palette(palette.data());
  }
};

// SDL's conversion of the same frame: an 8-bit surface over the screen
// buffer with the frame's palette, blitted to an XRGB8888 surface.
struct sdl_blit {
  SDL_Surface* src = nullptr;
  SDL_Surface* dst = nullptr;
  explicit sdl_blit(frame& f) {
    src = SDL_CreateRGBSurfaceWithFormatFrom(f.screen.data(), f.w, f.h, 8, f.w, SDL_PIXELFORMAT_INDEX8);
    dst = SDL_CreateRGBSurfaceWithFormat(0, f.w, f.h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = {f.palette[3 * i], f.palette[3 * i + 1], f.palette[3 * i + 2], 255};
    if (src) SDL_SetPaletteColors(src->format->palette, colours, 0, 256);
  }
  ~sdl_blit() {
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
  bool ok() const { return src && dst; }
  void run() { SDL_BlitSurface(src, nullptr, dst, nullptr); }
};

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

struct figures {
  double ours, memcpy, sdl;  // median seconds per frame; sdl 0 when not measured
};
std::map<std::tuple<int, int, int>, figures> results;  // by bpp, width, height

void BM_Backend(benchmark::State& state) {
  frame f(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
          static_cast<int32_t>(state.range(2)));
  sdl_blit sdl(f);
  const bool with_sdl = f.bpp == 32 && sdl.ok();
  std::vector<double> ours, copy, theirs;
  for (auto _ : state) {
    auto start = clock_type::now();
    backend.ko_dsp_backend.blit_image(&f.desc, &f.image);
    benchmark::DoNotOptimize(f.surface.data());
    benchmark::ClobberMemory();
    const double t = seconds_since(start);
    ours.push_back(t);
    state.SetIterationTime(t);

    start = clock_type::now();
    std::memcpy(f.surface.data(), f.source.data(), f.surface.size());
    benchmark::DoNotOptimize(f.surface.data());
    benchmark::ClobberMemory();
    copy.push_back(seconds_since(start));

    if (with_sdl) {
      start = clock_type::now();
      sdl.run();
      benchmark::ClobberMemory();
      theirs.push_back(seconds_since(start));
    }
  }
  const figures r = {median(ours), median(copy), with_sdl ? median(theirs) : 0};
  results[{f.bpp, f.w, f.h}] = r;
  state.counters["x_memcpy"] = r.memcpy > 0 ? r.ours / r.memcpy : 0;
  if (with_sdl) state.counters["sdl_over_ours"] = r.ours > 0 ? r.sdl / r.ours : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.surface.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int bpp : {32, 24, 16, 8}) {
    b->Args({320, 200, bpp});  // the game's own size, where everything stays in the cache
    b->Args({640, 480, bpp});
    b->Args({1920, 1080, bpp});
  }
  b->ArgNames({"w", "h", "bpp"});
}

BENCHMARK(BM_Backend)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void print_summary() {
  std::printf("\n");
  for (const auto& [key, r] : results) {
    const auto [bpp, w, h] = key;
    const double ratio = r.memcpy > 0 ? r.ours / r.memcpy : 0;
    std::printf("%2d bpp %4dx%-4d: %5.2f x memcpy", bpp, w, h, ratio);
    if (bpp == 32 && w >= 640) std::printf(" (aim %.1f)", w * h >= 1920 * 1080 ? AIM_LARGE : AIM_SMALL);
    if (r.sdl > 0) std::printf("; SDL's blit takes %.2f x ours (aim %.1f)", r.sdl / r.ours, AIM_SDL);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_summary();
  return 0;
}
