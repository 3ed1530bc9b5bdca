// The copy of the 8-bit screen buffer into a surface of each depth, timed in
// one loop with a memcpy of the same output bytes (the two alternate, so a
// busy machine slows both alike), and at 32 bits also beside SDL's own blit
// of the same frame from an 8-bit paletted surface to an XRGB8888 one. Each
// size and depth runs on three frames: a Haunthall frame as the game shows it
// (haunthall_frame.pcx: the table at the start of a ball, 640 x 480, the
// background and the world rendered by the engine; other sizes tile it
// around its centre), the old synthetic pattern, and random indices, the
// worst case for any lookup table. Each figure is the median of its
// iterations; after the runs every ratio is printed beside its aim. The aims
// are for the Haunthall frame; the synthetic pattern keeps the memcpy aims
// it had.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "core/ko_core.h"
#include "display/display_state.h"
#include "display/image/ko_img.h"
#include "display/internal/backends.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Aims for the 32-bit copy: its time as a multiple of memcpy's by frame
// size, and how many times SDL's blit it should be faster than.
constexpr double AIM_LARGE = 1.2;
constexpr double AIM_SMALL = 2.5;
constexpr double AIM_SDL = 1.5;

enum kind : int { HAUNTHALL, SYNTHETIC, RANDOM };
const char* const KIND_NAMES[] = {"haunthall", "synthetic", "random"};

// The Haunthall frame's indices and palette, read once at the start.
struct picture {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
};
picture haunthall;

bool read_haunthall() {
  KO_CORE_SETUP setup;
  ko_core_start(&setup);
  PCX_BITMAP img{};
  const bool ok = ko_img_load_pcx(&img, "haunthall_frame.pcx", KO_IMG_LOAD_PALETTE) && img.palette;
  if (ok) {
    haunthall.w = img.width;
    haunthall.h = img.height;
    haunthall.pixels.assign(img.pixels, img.pixels + static_cast<size_t>(img.width) * img.height);
    haunthall.palette.assign(&img.palette->rgb[0][0], &img.palette->rgb[0][0] + 768);
  }
  ko_img_free(&img);
  ko_core_stop();
  return ok;
}

struct frame {
  int32_t w, h, bpp;
  std::vector<uint8_t> screen;
  std::vector<uint8_t> surface;
  std::vector<uint8_t> source;  // memcpy baseline: as many bytes as the surface gets
  std::vector<uint8_t> palette;
  KO_SURFACE_DESC desc;
  KO_DSP_IMAGE image;
  frame(kind k, int32_t width, int32_t height, int32_t bits)
      : w(width), h(height), bpp(bits), screen(static_cast<size_t>(w) * h),
        surface(static_cast<size_t>(w) * h * (bpp / 8)), source(surface.size(), 7), palette(768) {
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
    if (k == HAUNTHALL) fill_haunthall();
    else if (k == SYNTHETIC) fill_synthetic();
    else fill_random();
    desc = {surface.data(), w * (bpp / 8), w, h};
    image = {screen.data(), 0, 0, w, h};
    display_reset_state();
    ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F);
    backend.ko_dsp_backend.set_palette(palette.data());
  }
  // The picture tiled so that its centre is the frame's centre.
  void fill_haunthall() {
    const picture& p = haunthall;
    const int32_t ox = ((p.w - w) / 2 % p.w + p.w) % p.w, oy = ((p.h - h) / 2 % p.h + p.h) % p.h;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        screen[static_cast<size_t>(y) * w + x] =
            p.pixels[static_cast<size_t>((y + oy) % p.h) * p.w + (x + ox) % p.w];
    palette = p.palette;
  }
  void fill_synthetic() {
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i * 31 + i / 640);
  }
  void fill_random() {
    std::mt19937 generator(12345);
    for (uint8_t& index : screen) index = static_cast<uint8_t>(generator() >> 24);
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
std::map<std::tuple<int, int, int, int>, figures> results;  // by frame kind, bpp, width, height

void BM_Backend(benchmark::State& state) {
  const kind k = static_cast<kind>(state.range(3));
  frame f(k, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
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
  results[{k, f.bpp, f.w, f.h}] = r;
  state.counters["x_memcpy"] = r.memcpy > 0 ? r.ours / r.memcpy : 0;
  if (with_sdl) state.counters["sdl_over_ours"] = r.ours > 0 ? r.sdl / r.ours : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.surface.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int k : {HAUNTHALL, SYNTHETIC, RANDOM})
    for (int bpp : {32, 24, 16, 8}) {
      b->Args({320, 200, bpp, k});  // the game's own size, where everything stays in the cache
      b->Args({640, 480, bpp, k});
      b->Args({1920, 1080, bpp, k});
    }
  b->ArgNames({"w", "h", "bpp", "frame"});
}

BENCHMARK(BM_Backend)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void print_summary() {
  std::printf("\n");
  for (const auto& [key, r] : results) {
    const auto [k, bpp, w, h] = key;
    const double ratio = r.memcpy > 0 ? r.ours / r.memcpy : 0;
    std::printf("%-9s %2d bpp %4dx%-4d: %5.2f x memcpy", KIND_NAMES[k], bpp, w, h, ratio);
    if (k != RANDOM && bpp == 32 && w >= 640)
      std::printf(" (aim %.1f)", w * h >= 1920 * 1080 ? AIM_LARGE : AIM_SMALL);
    if (r.sdl > 0) {
      std::printf("; SDL's blit takes %.2f x ours", r.sdl / r.ours);
      if (k == HAUNTHALL) std::printf(" (aim %.1f)", AIM_SDL);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::current_path(KO_BENCH_SOURCE_DIR);
  if (!read_haunthall()) {
    std::fprintf(stderr, "bench_backends: cannot read haunthall_frame.pcx\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_summary();
  return 0;
}
