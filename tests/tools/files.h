// Helpers of the data tool's tests: little-endian reads, a WAV header check
// that follows the game's effect reader, and running outside tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testfiles {

inline uint32_t u8(const std::string& s, size_t at) { return static_cast<uint8_t>(s.at(at)); }
inline uint32_t u16(const std::string& s, size_t at) { return u8(s, at) | u8(s, at + 1) << 8; }
inline uint32_t u32(const std::string& s, size_t at) { return u16(s, at) | u16(s, at + 2) << 16; }

struct wav_info {
  bool ok = false;
  std::string why;
  uint32_t channels = 0, rate = 0, bits = 0, data_at = 0, data_size = 0;
};

// "RIFF", "WAVE" and "fmt " where the reader looks, format tag 1, and the
// data chunk right behind the fmt chunk, its bytes inside the file.
inline wav_info read_wav(const std::string& f) {
  wav_info w;
  if (f.size() < 44) return w.why = "short", w;
  if (f.compare(0, 4, "RIFF") != 0) return w.why = "RIFF", w;
  if (f.compare(8, 4, "WAVE") != 0 || f.compare(12, 4, "fmt ") != 0) return w.why = "WAVE/fmt", w;
  const uint32_t n = u32(f, 16);
  if (n < 16 || 28 + static_cast<size_t>(n) > f.size()) return w.why = "fmt size", w;
  if (u16(f, 20) != 1) return w.why = "not PCM", w;
  if (f.compare(20 + n, 4, "data") != 0) return w.why = "no data chunk after fmt", w;
  w.channels = u16(f, 22);
  w.rate = u32(f, 24);
  w.bits = u16(f, 34);
  w.data_at = 28 + n;
  w.data_size = u32(f, 24 + n);
  if (w.data_at + static_cast<size_t>(w.data_size) > f.size()) return w.why = "data past the end", w;
  if (u32(f, 28) != w.rate * u16(f, 32) || u16(f, 32) != w.channels * w.bits / 8)
    return w.why = "rates", w;
  w.ok = true;
  return w;
}

// Any RIFF WAVE file, its chunks in any order (as other programs write
// them): the fmt and data chunks found by walking the chunk list.
inline wav_info read_any_wav(const std::string& f) {
  wav_info w;
  if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0)
    return w.why = "not RIFF WAVE", w;
  for (size_t at = 12; at + 8 <= f.size(); at += 8 + ((u32(f, at + 4) + 1) & ~1u)) {
    const uint32_t size = u32(f, at + 4);
    if (f.compare(at, 4, "fmt ") == 0 && size >= 16) {
      w.channels = u16(f, at + 10);
      w.rate = u32(f, at + 12);
      w.bits = u16(f, at + 22);
    } else if (f.compare(at, 4, "data") == 0) {
      w.data_at = static_cast<uint32_t>(at + 8);
      w.data_size = size;
      w.ok = w.bits != 0 && at + 8 + static_cast<size_t>(size) <= f.size();
      if (!w.ok) w.why = "data chunk";
      return w;
    }
  }
  return w.why = "no data chunk", w;
}

// Every 16-bit or 8-bit sample as a fraction of full scale, in order.
template <typename F>
void for_each_sample(const std::string& f, const wav_info& w, F fn) {
  const uint32_t step = w.bits / 8;
  for (uint32_t i = 0; i + step <= w.data_size; i += step)
    fn(w.bits == 16 ? static_cast<int16_t>(u16(f, w.data_at + i)) / 32768.0
                    : (static_cast<int>(u8(f, w.data_at + i)) - 128) / 128.0);
}

inline double wav_peak(const std::string& f, const wav_info& w) {
  double peak = 0;
  for_each_sample(f, w, [&](double v) {
    if (v < 0) v = -v;
    if (v > peak) peak = v;
  });
  return peak;
}

// The mean of the samples: the constant offset the sound carries.
inline double wav_mean(const std::string& f, const wav_info& w) {
  double sum = 0;
  size_t count = 0;
  for_each_sample(f, w, [&](double v) {
    sum += v;
    ++count;
  });
  return count ? sum / count : 0;
}

inline bool have_tool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output (and error) goes to out.
inline int run(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p);
}

}  // namespace testfiles
