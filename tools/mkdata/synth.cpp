/*
 * Generates audio as float buffers in which oscillators turn a running phase into a waveform,
 * envelopes give its level at time t, filters shape the spectrum and the buffer helpers mix, scale
 * and convert it to PCM. The phasor, noise and filter objects carry state from one sample to the
 * next, so each voice needs its own and must call it once per sample, in order. Oscillators and
 * envelopes are pure functions of their arguments.
 */
#include "tools/mkdata/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

float sine(double phase) { return static_cast<float>(std::sin(2 * PI * phase)); }

float square(double phase) { return pulse(phase, 0.5); }

float pulse(double phase, double duty) {
  // With duty 0.25 the offset is -0.5, so the levels are 1.5 and -0.5 and the mean is 0.25 * 1.5 -
  // 0.75 * 0.5 = 0.
  const double high = phase - std::floor(phase) < duty ? 1.0 : -1.0;
  return static_cast<float>(high - (2 * duty - 1));
}

float saw(double phase) { return static_cast<float>(2 * (phase - std::floor(phase)) - 1); }

float triangle(double phase) {
  const double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

double phasor::next(double freq, double rate) {
  // Returning the phase from before the step makes the first sample start at phase 0.
  const double now = phase;
  phase += freq / rate;
  phase -= std::floor(phase);
  return now;
}

float noise::next() {
  state = state * 1664525u + 1013904223u;
  // The low 8 bits are dropped because they repeat after short periods in a generator modulo 2^32.
  return static_cast<float>((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }

float attack_decay(double t, double attack, double tau) {
  if (t < attack) return static_cast<float>(t / attack);
  return decay(t - attack, tau);
}

float adsr(double t, double attack, double decay_time, float sustain, double release_at,
           double release) {
  // The release scales the level reached at release_at, so a note let go during its attack fades
  // from there without a jump.
  auto level = [&](double u) -> double {
    if (u < attack) return u / attack;
    if (u < attack + decay_time) return 1 - (1 - sustain) * (u - attack) / decay_time;
    return sustain;
  };
  if (t < release_at) return static_cast<float>(level(t));
  const double r = 1 - (t - release_at) / release;
  return static_cast<float>(r > 0 ? level(release_at) * r : 0);
}

double glide(double from, double to, double t, double dur) {
  // Testing this first also keeps a zero dur out of the division; from and to must be nonzero and
  // of one sign.
  if (t >= dur) return to;
  return from * std::pow(to / from, t / dur);
}

one_pole one_pole::lowpass(double cutoff, double rate) {
  one_pole f;
  f.a = static_cast<float>(1 - std::exp(-2 * PI * cutoff / rate));
  return f;
}

float one_pole::low(float x) {
  z += a * (x - z);
  return z;
}

namespace {

struct rbj {
  double cosw, alpha;
  rbj(double freq, double q, double rate) {
    // Capping below half the rate keeps sin(w), and so alpha, positive; the filter would turn
    // unstable otherwise.
    const double w = 2 * PI * std::min(freq, rate * 0.49) / rate;
    cosw = std::cos(w);
    alpha = std::sin(w) / (2 * q);
  }
};

void set(biquad& f, double b0, double b1, double b2, double a0, double a1, double a2) {
  f.b0 = static_cast<float>(b0 / a0);
  f.b1 = static_cast<float>(b1 / a0);
  f.b2 = static_cast<float>(b2 / a0);
  f.a1 = static_cast<float>(a1 / a0);
  f.a2 = static_cast<float>(a2 / a0);
}

}  // namespace

biquad biquad::lowpass(double freq, double q, double rate) {
  biquad f;
  f.retune_lowpass(freq, q, rate);
  return f;
}

void biquad::retune_lowpass(double freq, double q, double rate) {
  const rbj r(freq, q, rate);
  set(*this, (1 - r.cosw) / 2, 1 - r.cosw, (1 - r.cosw) / 2, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

biquad biquad::highpass(double freq, double q, double rate) {
  const rbj r(freq, q, rate);
  biquad f;
  set(f, (1 + r.cosw) / 2, -(1 + r.cosw), (1 + r.cosw) / 2, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
  return f;
}

biquad biquad::bandpass(double freq, double q, double rate) {
  const rbj r(freq, q, rate);
  biquad f;
  set(f, r.alpha, 0, -r.alpha, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
  return f;
}

float biquad::run(float x) {
  // The output needs the old history, so the shifts follow it, with x2 and y2 taken before x1 and
  // y1 are overwritten.
  const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

size_t samples_for(double seconds, double rate) {
  return static_cast<size_t>(seconds * rate + 0.5);
}

void mix_into(wave& dst, const wave& src, size_t at, float gain) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

float peak_of(const wave& w) {
  float p = 0;
  for (float s : w) p = std::max(p, std::fabs(s));
  return p;
}

void normalize(wave& w, float peak) {
  const float p = peak_of(w);
  // A silent buffer stays as it is, since scaling would divide by zero.
  if (p <= 0) return;
  for (float& s : w) s *= peak / p;
}

void fade_edges(wave& w, size_t in, size_t out) {
  in = std::min(in, w.size());
  // Fades longer than the buffer are cut to its length; where the two overlap, both gains apply.
  out = std::min(out, w.size());
  for (size_t i = 0; i < in; ++i) w[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) w[w.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Clamping comes first because louder samples would wrap round in 16 bits; full scale maps to
// +-32767.
std::vector<int16_t> to_pcm16(const wave& w) {
  std::vector<int16_t> out(w.size());
  for (size_t i = 0; i < w.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(w[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

std::vector<uint8_t> to_pcm8(const wave& w) {
  std::vector<uint8_t> out(w.size());
  for (size_t i = 0; i < w.size(); ++i)
    out[i] = static_cast<uint8_t>(128 + std::lround(std::clamp(w[i], -1.0f, 1.0f) * 127.0f));
  return out;
}

}  // namespace synth
