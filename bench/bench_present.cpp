// The present path: a 640 x 480 back surface blitted to a windowed primary
// (the client area of the window), and a full-screen page flipped, on the
// headless backend (bench_present: the frame capture included) or on SDL's
// dummy driver (bench_present_sdl: conversion, texture upload and drawing
// included). Each figure is also given as a multiple of a memcpy of the same
// bytes, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/plat.h"
#ifndef BENCH_SDL
#include "platform/headless/headless.h"
#endif

namespace {

using namespace plat;

// Measures how long a finished frame takes to reach the screen through the platform layer, by blit
// or by page flip, at four colour depths. A scene builds the window, device and surfaces and fills
// the back surface once, so that none of this falls inside the timed loop. Both benchmarks then
// hand their present step to run, which times it and divides by the cost of a plain memcpy. The
// scene must outlive the call to run, because the present step refers to its surfaces.
constexpr uint32_t width = 640, height = 480;

lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) { return def_window_proc(w, msg, wp, lp); }

struct scene {
  window_handle window = nullptr;
  dd_device device = nullptr;
  dd_surface primary = nullptr;
  dd_surface back = nullptr;
  rect dst{}, src{};

  // With full set, the back surface is the one attached to the primary, ready for flipping.
  // Otherwise it is a separate surface in system memory, and src and dst are filled in for the
  // blit.
  scene(uint32_t bpp, bool full) {
    // A static local is initialised once per process, so the class is registered a single time
    // however many scenes are built.
    static bool registered = register_class({"BenchWindow", proc, 0, nullptr, nullptr});
    (void)registered;
    window = create_window("BenchWindow", "bench", WS_OVERLAPPEDWINDOW, 0, 0, width, height);
    show_window(window, SW_SHOW);
    dd_create(device);
    dd_set_cooperative_level(device, window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    // Read before any mode change, so that the windowed case can keep the desktop's size and
    // change only its depth.
    dd_surface_desc desk{};
    dd_get_display_mode(device, desk);
    dd_surface_desc d{};
    if (full) {
      dd_set_display_mode(device, width, height, bpp, 0, 0);
      d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
      d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
      d.back_buffer_count = 1;
      dd_create_surface(device, d, primary);
      dd_get_attached_surface(primary, DDSCAPS_BACKBUFFER, back);
    } else {
      dd_set_display_mode(device, desk.width, desk.height, bpp, 0, 0);
      d.flags = DDSD_CAPS;
      d.caps = DDSCAPS_PRIMARYSURFACE;
      dd_create_surface(device, d, primary);
      dd_clipper clipper = nullptr;
      dd_create_clipper(clipper);
      dd_clipper_set_window(clipper, window);
      dd_surface_set_clipper(primary, clipper);
      dd_clipper_release(clipper);
      dd_surface_desc b{};
      b.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
      b.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
      b.width = width;
      b.height = height;
      dd_create_surface(device, b, back);
      get_client_rect(window, src);
      int32_t x = 0, y = 0;
      client_to_screen(window, x, y);
      // The client rectangle starts at 0,0, so its right and bottom are its size. Moved to the
      // client's screen position it keeps that size, and the blit does not stretch. A 640 x 480
      // client area at 4,24 gives 4,24,644,504.
      dst = {x, y, x + src.right, y + src.bottom};
    }
    // Only at 8 bits are the pixels indices that need a palette. Red rises and green falls with
    // the index, so each index has its own colour.
    if (bpp == 8) {
      palette_entry e[256];
      for (int i = 0; i < 256; ++i) e[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128, 0};
      dd_palette pal = nullptr;
      dd_create_palette(device, DDPCAPS_8BIT | DDPCAPS_ALLOW256, e, pal);
      dd_surface_set_palette(primary, pal);
      dd_palette_release(pal);
    }
    dd_surface_desc l{};
    dd_lock(back, nullptr, l, DDLOCK_WAIT);
    // Goes by the pitch and not the width, so any padding at the end of the rows is filled too.
    // The byte pattern repeats after 256 bytes.
    for (uint32_t i = 0; i < l.height * static_cast<uint32_t>(l.pitch); ++i) l.bits[i] = static_cast<uint8_t>(i * 31);
    dd_unlock(back);
  }
  ~scene() {
    // Surfaces are released before the device that made them, and the window they are shown in
    // goes last.
    dd_surface_release(back);
    dd_surface_release(primary);
    dd_release(device);
    destroy_window(window);
  }
  // Whole bytes per pixel, without row padding: 614,400 at 16 bits and 921,600 at 24.
  size_t frame_bytes(uint32_t bpp) const { return static_cast<size_t>(width) * height * (bpp / 8); }
};

// Nanoseconds of one memcpy of n bytes.
double memcpy_ns(size_t n) {
  // Both vectors are written when they are built, so the first copy does not pay for fetching
  // fresh pages.
  std::vector<uint8_t> a(n, 1), b(n);
  auto start = std::chrono::steady_clock::now();
  constexpr int reps = 50;
  for (int i = 0; i < reps; ++i) {
    std::memcpy(b.data(), a.data(), n);
    // Keeps the compiler from dropping copies whose result is never read.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Times the loop as a whole and divides by the iterations, so the message handling inside present
// counts as part of its cost. If a frame takes 150 us and the memcpy 50 us, x_memcpy is 3.
template <class F>
void run(benchmark::State& state, uint32_t bpp, size_t bytes, F present) {
  double base = memcpy_ns(bytes);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) present();
  double per = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = per / base;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  (void)bpp;
}

void BM_PresentWindow(benchmark::State& state) {
  uint32_t bpp = static_cast<uint32_t>(state.range(0));
  scene s(bpp, false);
  run(state, bpp, s.frame_bytes(bpp), [&] {
    dd_blt(s.primary, &s.dst, s.back, &s.src, DDBLT_WAIT, nullptr);
    // Empties the message queue after each frame, as a program's main loop would, so messages
    // cannot pile up during the run.
    message m;
    while (peek_message(m, PM_REMOVE)) dispatch_message(m);
  });
}

void BM_PresentFlip(benchmark::State& state) {
  uint32_t bpp = static_cast<uint32_t>(state.range(0));
  scene s(bpp, true);
  run(state, bpp, s.frame_bytes(bpp), [&] {
    dd_flip(s.primary, nullptr, DDFLIP_WAIT);
    message m;
    while (peek_message(m, PM_REMOVE)) dispatch_message(m);
  });
}

BENCHMARK(BM_PresentWindow)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFlip)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef BENCH_SDL
  // The final 0 leaves a driver already chosen in the environment in place. This has to come
  // before the benchmarks create their first window.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#else
  plat::headless::set_frame_keep(1);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
