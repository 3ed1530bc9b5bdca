// Copy of the 8-bit screen buffer into a surface of each depth, against a
// memcpy of the same output bytes measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/internal/backends.h"

namespace {

struct frame {
  std::vector<uint8_t> screen;
  std::vector<uint8_t> surface;
  std::vector<uint8_t> source;  // memcpy baseline: as many bytes as the surface gets
  KO_SURFACE_DESC desc;
  KO_DSP_IMAGE image;
  frame(int32_t w, int32_t h, int32_t bpp)
      : screen(static_cast<size_t>(w) * h), surface(static_cast<size_t>(w) * h * (bpp / 8)),
        source(surface.size(), 7) {
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i * 31 + i / 640);
    desc = {surface.data(), w * (bpp / 8), w, h};
    image = {screen.data(), 0, 0, w, h};
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i * 7);
    ko_dsp_backend_install(bpp, 0xF800, 0x07E0, 0x001F);
    ko_dsp_backend.set_palette(pal.data());
  }
};

void BM_Backend(benchmark::State& state) {
  frame f(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
          static_cast<int32_t>(state.range(2)));
  for (auto _ : state) {
    ko_dsp_backend.blit_image(&f.desc, &f.image);
    benchmark::DoNotOptimize(f.surface.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.surface.size());
}

void BM_Memcpy(benchmark::State& state) {
  frame f(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
          static_cast<int32_t>(state.range(2)));
  for (auto _ : state) {
    std::memcpy(f.surface.data(), f.source.data(), f.surface.size());
    benchmark::DoNotOptimize(f.surface.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.surface.size());
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int bpp : {32, 24, 16, 8}) {
    b->Args({640, 480, bpp});
    b->Args({1920, 1080, bpp});
  }
  b->ArgNames({"w", "h", "bpp"});
}

BENCHMARK(BM_Backend)->Apply(sizes);
BENCHMARK(BM_Memcpy)->Apply(sizes);

// Prints backend time / memcpy time per size and depth after the runs.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      std::string name = r.benchmark_name();
      auto slash = name.find('/');
      std::string kind = name.substr(0, slash), args = name.substr(slash);
      (kind == "BM_Backend" ? backend_ : memcpy_).push_back({args, r.GetAdjustedRealTime()});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& b : backend_)
      for (auto& m : memcpy_)
        if (b.first == m.first && m.second > 0)
          std::printf("ratio backend/memcpy %-24s %.2fx\n", b.first.c_str(), b.second / m.second);
  }

 private:
  std::vector<std::pair<std::string, double>> backend_, memcpy_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
