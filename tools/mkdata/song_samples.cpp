#include "tools/mkdata/song_samples.h"

#include <cmath>
#include <functional>
#include <utility>

#include "tools/mkdata/synth.h"

namespace mkdata {

namespace {

using synth::wave;

// 64 samples to one cycle of C4: the rate at which a sample sounds C-4.
constexpr uint32_t CYCLE = 64;
constexpr double C4 = 261.6256;
constexpr uint32_t C2_SPEED = 16744;  // C4 x 64, rounded

assets::s3m_sample make(const char* name, wave w, uint32_t loop_start, uint32_t loop_end) {
  assets::s3m_sample s;
  s.name = name;
  s.data = synth::to_pcm8(w);
  s.loop = loop_end > loop_start;
  s.loop_start = loop_start;
  s.loop_end = loop_end;
  s.c2_speed = C2_SPEED;
  return s;
}

// A periodic tone of 'cycles' C4 cycles in a loop, after 'attack' cycles in
// which it swells from silence. 'partials' are (cycles per loop, amplitude):
// whole numbers, so the loop joins without a seam.
assets::s3m_sample looped(const char* name, uint32_t attack, uint32_t cycles,
                          const std::vector<std::pair<uint32_t, float>>& partials,
                          const std::function<float(double)>& attack_colour = nullptr) {
  const uint32_t start = attack * CYCLE, length = cycles * CYCLE;
  wave w(start + length);
  for (size_t i = 0; i < w.size(); ++i) {
    float s = 0;
    for (const auto& [k, a] : partials)
      s += a * synth::sine(static_cast<double>(k) * (i % length) / length);
    if (i < start) {
      const double u = static_cast<double>(i) / start;
      s *= static_cast<float>(u);
      if (attack_colour) s += attack_colour(static_cast<double>(i) / C2_SPEED) * static_cast<float>(1 - u);
    }
    w[i] = s;
  }
  synth::normalize(w, 0.95f);
  return make(name, w, start, start + length);
}

}  // namespace

assets::s3m_sample sample_ghost_lead() {
  // Four cycles per loop: harmonics of the fundamental at 4, 8 and 12.
  return looped("ghost lead", 12, 4, {{4, 1.0f}, {8, 0.22f}, {12, 0.08f}});
}

assets::s3m_sample sample_organ() {
  // Drawbars (fundamental, octave, twelfth, two octaves, three octaves) on
  // 64 cycles, and a slightly sharp copy on 65 that beats like a tremulant.
  std::vector<std::pair<uint32_t, float>> p;
  const std::pair<uint32_t, float> bars[] = {{1, 0.8f}, {2, 1.0f}, {3, 0.55f}, {4, 0.45f}, {8, 0.2f}};
  for (const auto& [h, a] : bars) {
    p.push_back({64 * h, a});
    p.push_back({65 * h, a * 0.3f});
  }
  return looped("organ", 4, 64, p);
}

assets::s3m_sample sample_bass() {
  // A band-limited saw with a soft top; a bright burst at the start gives
  // each note its pluck.
  std::vector<std::pair<uint32_t, float>> p;
  for (uint32_t h = 1; h <= 10; ++h) p.push_back({4 * h, 1.0f / h / (1 + 0.25f * h)});
  synth::phasor ph;
  return looped("bass", 24, 4, p, [ph](double) mutable {
    return 0.8f * synth::saw(ph.next(C4, C2_SPEED));
  });
}

assets::s3m_sample sample_choir() {
  // Three detuned saws (63, 64, 65 cycles a loop) with the low harmonics
  // stressed like a sung "ooh".
  std::vector<std::pair<uint32_t, float>> p;
  for (uint32_t voice : {63u, 64u, 65u})
    for (uint32_t h = 1; h <= 8; ++h) {
      const float formant = h >= 2 && h <= 4 ? 1.6f : 1.0f;
      p.push_back({voice * h, formant / h / 3});
    }
  return looped("choir", 16, 64, p);
}

assets::s3m_sample sample_bell() {
  const double partials[][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.2}, {4.07, 0.25}, {6.8, 0.08}};
  wave w(synth::samples_for(1.5, C2_SPEED));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / C2_SPEED;
    float s = 0;
    for (int k = 0; k < 5; ++k)
      s += static_cast<float>(partials[k][1]) * synth::sine(C4 * partials[k][0] * t) *
           synth::decay(t, 0.55 / (1 + k));
    w[i] = s * synth::attack_decay(t, 0.002, 1e9);
  }
  synth::normalize(w, 0.95f);
  synth::fade_edges(w, 0, 200);
  return make("bell", w, 0, 0);
}

assets::s3m_sample sample_kick() {
  synth::phasor ph;
  wave w(synth::samples_for(0.4, C2_SPEED));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / C2_SPEED;
    w[i] = synth::sine(ph.next(synth::glide(160, 45, t, 0.12), C2_SPEED)) *
           synth::attack_decay(t, 0.001, 0.14);
  }
  synth::normalize(w, 0.97f);
  synth::fade_edges(w, 0, 300);
  return make("kick", w, 0, 0);
}

assets::s3m_sample sample_snare() {
  synth::noise n{0xBEEF};
  synth::biquad hp = synth::biquad::highpass(900, 0.7, C2_SPEED);
  synth::phasor ph;
  wave w(synth::samples_for(0.3, C2_SPEED));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / C2_SPEED;
    w[i] = hp.run(n.next()) * synth::decay(t, 0.07) +
           0.6f * synth::sine(ph.next(synth::glide(240, 180, t, 0.03), C2_SPEED)) * synth::decay(t, 0.04);
  }
  synth::normalize(w, 0.95f);
  synth::fade_edges(w, 0, 300);
  return make("snare", w, 0, 0);
}

assets::s3m_sample sample_hihat() {
  synth::noise n{0xC0FFEE};
  synth::biquad hp = synth::biquad::highpass(5000, 0.8, C2_SPEED);
  wave w(synth::samples_for(0.12, C2_SPEED));
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / C2_SPEED;
    w[i] = hp.run(n.next()) * synth::decay(t, 0.025);
  }
  synth::normalize(w, 0.9f);
  synth::fade_edges(w, 0, 100);
  return make("hihat", w, 0, 0);
}

}  // namespace mkdata
