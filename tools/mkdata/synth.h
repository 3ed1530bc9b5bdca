// A small synthesiser for the game's sounds and the songs' samples:
// oscillators, envelopes, noise, filters and buffer helpers. Signals are
// floats around 0 (full scale +-1) at a given sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

using wave = std::vector<float>;

constexpr double PI = 3.14159265358979323846;

// ---------------------------------------------------------------- oscillators

// Waveforms of a phase in cycles (0 to 1).
float sine(double phase);
float square(double phase);
// A pulse whose high part lasts `duty` of the cycle, shifted so that its
// mean is 0 (high 2 (1 - duty), low -2 duty): a narrow pulse of +-1 would
// carry a constant offset that takes headroom from every mix it is in.
float pulse(double phase, double duty);
float saw(double phase);
float triangle(double phase);

// A phase accumulator: each call advances by one sample at the given
// frequency, so frequencies can move from sample to sample.
struct phasor {
  double phase = 0;
  double next(double freq, double rate);
};

// White noise from a fixed generator, so every build makes the same sounds.
struct noise {
  uint32_t state = 0x1234567u;
  float next();
};

// ---------------------------------------------------------------- envelopes

// e^(-t / tau): the ring-out of struck and plucked things.
float decay(double t, double tau);
// Linear rise over attack seconds, then e^(-(t - attack) / tau).
float attack_decay(double t, double attack, double tau);
// Attack, decay to a sustain level, hold until release_at, release.
float adsr(double t, double attack, double decay_time, float sustain, double release_at,
           double release);
// A value gliding exponentially from 'from' to 'to' over dur seconds.
double glide(double from, double to, double t, double dur);

// ---------------------------------------------------------------- filters

struct one_pole {
  float a = 0, z = 0;
  static one_pole lowpass(double cutoff, double rate);
  float low(float x);
  float high(float x) { return x - low(x); }
};

// Second-order sections (the usual cookbook forms).
struct biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static biquad lowpass(double freq, double q, double rate);
  static biquad highpass(double freq, double q, double rate);
  static biquad bandpass(double freq, double q, double rate);
  // Moves the corner frequency keeping the state (for sweeps).
  void retune_lowpass(double freq, double q, double rate);
  float run(float x);
};

// ---------------------------------------------------------------- buffers

size_t samples_for(double seconds, double rate);
// Adds src into dst from sample 'at' on, scaled by gain; dst grows as needed.
void mix_into(wave& dst, const wave& src, size_t at, float gain);
// Scales so that the largest magnitude is 'peak'.
void normalize(wave& w, float peak);
// Short linear fades at both ends against clicks.
void fade_edges(wave& w, size_t in, size_t out);
float peak_of(const wave& w);

std::vector<int16_t> to_pcm16(const wave& w);
// Unsigned 8-bit, 128 silence.
std::vector<uint8_t> to_pcm8(const wave& w);

}  // namespace synth
