#include "tools/mkdata/sounds.h"

#include <cmath>
#include <functional>

#include "tools/assets/bytes.h"
#include "tools/assets/wav_writer.h"
#include "tools/mkdata/synth.h"

namespace mkdata {

namespace {

using synth::wave;

constexpr double RATE = 22050;

// A buffer of the given length whose samples f(t) gives, t in seconds. Its
// last 3 ms fade out, so a part that still sounds when it ends adds no click.
wave render(double seconds, const std::function<float(double)>& f) {
  wave w(synth::samples_for(seconds, RATE));
  for (size_t i = 0; i < w.size(); ++i) w[i] = f(i / RATE);
  synth::fade_edges(w, 0, synth::samples_for(0.003, RATE));
  return w;
}

// A short, bright burst of band-passed noise: the contact click of metal on
// metal that starts most table sounds.
wave click(double seconds, double freq, double q, double tau, uint32_t seed) {
  synth::noise n{seed};
  synth::biquad bp = synth::biquad::bandpass(freq, q, RATE);
  return render(seconds, [&](double t) { return bp.run(n.next()) * synth::decay(t, tau); });
}

// A sine whose pitch falls from f0 to f1: the thump of a solenoid or a ball.
wave thump(double seconds, double f0, double f1, double sweep, double tau) {
  synth::phasor ph;
  return render(seconds, [&](double t) {
    return synth::sine(ph.next(synth::glide(f0, f1, t, sweep), RATE)) *
           synth::attack_decay(t, 0.001, tau);
  });
}

// Struck metal: a few inharmonic partials ringing out.
wave ring(double seconds, double f, const std::vector<std::pair<double, float>>& partials,
          double tau) {
  std::vector<synth::phasor> ph(partials.size());
  return render(seconds, [&](double t) {
    float s = 0;
    for (size_t k = 0; k < partials.size(); ++k)
      s += partials[k].second * synth::sine(ph[k].next(f * partials[k].first, RATE)) *
           synth::decay(t, tau / (1 + 0.6 * k));
    return s * synth::attack_decay(t, 0.0015, 1e9);
  });
}

// The flipper's coil: a low thwack with a sharp click on top.
wave flipper() {
  wave w = thump(0.18, 190, 55, 0.06, 0.04);
  synth::mix_into(w, click(0.03, 3200, 1.2, 0.004, 11), 0, 0.7f);
  synth::phasor ph;
  synth::biquad lp = synth::biquad::lowpass(900, 0.8, RATE);
  synth::mix_into(w, render(0.12, [&](double t) {
    return lp.run(synth::square(ph.next(95, RATE))) * synth::decay(t, 0.025);
  }), 0, 0.35f);
  return w;
}

// A pop bumper: a punchy "pok" with a metallic ring after it.
wave pop() {
  wave w = thump(0.3, 440, 140, 0.05, 0.06);
  synth::mix_into(w, click(0.04, 2500, 0.7, 0.006, 23), 0, 0.8f);
  synth::mix_into(w, ring(0.3, 1850, {{1.0, 0.6f}, {1.497, 0.4f}, {2.21, 0.25f}}, 0.08), 0, 0.25f);
  return w;
}

// A passive bumper: a springy "boing" whose pitch wobbles as it dies away.
wave bumper() {
  synth::phasor ph;
  wave w = render(0.45, [&](double t) {
    const double wobble = 1 + 0.18 * std::sin(2 * synth::PI * 26 * t) * synth::decay(t, 0.15);
    return (synth::sine(ph.next(310 * wobble, RATE)) +
            0.3f * synth::triangle(ph.phase * 2)) * synth::attack_decay(t, 0.002, 0.12);
  });
  synth::mix_into(w, thump(0.1, 120, 70, 0.05, 0.03), 0, 0.6f);
  synth::mix_into(w, click(0.02, 1800, 1.0, 0.003, 37), 0, 0.4f);
  return w;
}

// A target: a bright bell "ding".
wave target() {
  wave w = ring(0.9, 1046.5, {{1.0, 1.0f}, {2.0, 0.35f}, {2.76, 0.3f}, {5.4, 0.15f}}, 0.35);
  synth::mix_into(w, click(0.02, 4000, 1.0, 0.002, 41), 0, 0.3f);
  return w;
}

// A spinner: a run of clicks that slows down as it stops turning.
wave spinner() {
  wave w;
  double at = 0, gap = 0.028;
  for (int k = 0; k < 16; ++k) {
    wave c = click(0.03, 2600, 3.0, 0.003, 50 + k);
    synth::mix_into(c, ring(0.03, 1400, {{1.0, 1.0f}}, 0.008), 0, 0.5f);
    synth::mix_into(w, c, synth::samples_for(at, RATE), static_cast<float>(1.0 - k * 0.03));
    at += gap;
    gap *= 1.13;
  }
  return w;
}

// A drop hole: the ball rolls down with a falling "glug" and lands with a thunk.
wave drop_hole() {
  synth::phasor ph;
  wave w = render(0.36, [&](double t) {
    const double f = synth::glide(900, 150, t, 0.34) * (1 + 0.06 * std::sin(2 * synth::PI * 18 * t));
    return synth::sine(ph.next(f, RATE)) * synth::adsr(t, 0.01, 0.1, 0.7f, 0.3, 0.06);
  });
  const size_t land = synth::samples_for(0.34, RATE);
  synth::mix_into(w, thump(0.25, 110, 50, 0.08, 0.06), land, 1.2f);
  synth::noise n{61};
  synth::biquad lp = synth::biquad::lowpass(700, 0.7, RATE);
  synth::mix_into(w, render(0.2, [&](double t) { return lp.run(n.next()) * synth::decay(t, 0.05); }),
                  land, 1.0f);
  return w;
}

// A teleporter: a rising, warbling sweep with a fifth above it.
wave teleporter() {
  synth::phasor a, b;
  return render(0.8, [&](double t) {
    const double f = synth::glide(220, 1760, t, 0.7) * (1 + 0.05 * std::sin(2 * synth::PI * 31 * t));
    const float s = 0.6f * synth::sine(a.next(f, RATE)) + 0.25f * synth::pulse(b.next(f * 1.5, RATE), 0.25);
    return s * synth::adsr(t, 0.02, 0.1, 0.8f, 0.62, 0.18);
  });
}

// The plunger: a spring twang and the whoosh of the ball leaving the lane.
wave launch() {
  synth::phasor ph;
  synth::biquad lp = synth::biquad::lowpass(600, 1.5, RATE);
  wave w = render(0.2, [&](double t) {
    return lp.run(synth::saw(ph.next(72, RATE))) * synth::attack_decay(t, 0.002, 0.07);
  });
  synth::noise n{71};
  synth::biquad sweep = synth::biquad::lowpass(300, 1.2, RATE);
  synth::mix_into(w, render(0.5, [&](double t) {
    sweep.retune_lowpass(synth::glide(300, 5000, t, 0.3), 1.2, RATE);
    return sweep.run(n.next()) * synth::attack_decay(t, 0.03, 0.14);
  }), 0, 0.8f);
  synth::mix_into(w, click(0.03, 2200, 1.0, 0.004, 73), 0, 0.5f);
  return w;
}

// A lost ball: three falling notes and a long sinking one, "wah wah wah waaah".
wave lose() {
  const double notes[] = {392.0, 311.1, 261.6};
  wave w;
  synth::biquad lp = synth::biquad::lowpass(2400, 0.7, RATE);
  for (int k = 0; k < 3; ++k) {
    synth::phasor ph;
    synth::mix_into(w, render(0.2, [&](double t) {
      return synth::pulse(ph.next(notes[k], RATE), 0.3) * synth::adsr(t, 0.01, 0.05, 0.7f, 0.16, 0.04);
    }), synth::samples_for(0.22 * k, RATE), 1.0f);
  }
  synth::phasor ph;
  synth::mix_into(w, render(0.6, [&](double t) {
    const double f = synth::glide(247, 110, t, 0.55) * (1 + 0.03 * std::sin(2 * synth::PI * 6 * t));
    return synth::pulse(ph.next(f, RATE), 0.3) * synth::adsr(t, 0.01, 0.1, 0.8f, 0.45, 0.15);
  }), synth::samples_for(0.66, RATE), 1.0f);
  for (float& s : w) s = lp.run(s);
  return w;
}

// Tilt: a harsh, throbbing buzzer.
wave tilt() {
  synth::phasor a, b, c;
  synth::biquad lp = synth::biquad::lowpass(2500, 0.7, RATE);
  return render(0.8, [&](double t) {
    const float s = synth::square(a.next(98, RATE)) + synth::square(b.next(103.5, RATE)) +
                    0.5f * synth::saw(c.next(196, RATE));
    const float throb = 0.75f + 0.25f * synth::sine(12 * t);
    return lp.run(s) * throb * synth::adsr(t, 0.005, 0.05, 0.9f, 0.74, 0.06);
  });
}

// The ball striking something hard: a short, dry "tock".
wave ball_hit() {
  wave w = click(0.08, 4000, 2.0, 0.003, 83);
  synth::mix_into(w, ring(0.08, 2200, {{1.0, 1.0f}}, 0.012), 0, 0.5f);
  synth::mix_into(w, thump(0.06, 700, 500, 0.02, 0.01), 0, 0.6f);
  return w;
}

// The menu's click: a tiny square blip.
wave menu() {
  synth::phasor ph;
  return render(0.04, [&](double t) {
    return synth::square(ph.next(synth::glide(2000, 1500, t, 0.03), RATE)) *
           synth::attack_decay(t, 0.001, 0.012);
  });
}

struct sound_def {
  sound_file file;
  wave (*make)();
  // Peak level: the sustained square-wave sounds are set lower than the
  // short knocks so that they do not sound much louder. The lost-ball tune's
  // narrow pulses peak high for their loudness once their offset is gone,
  // so its peak is higher than the other sustained sounds'.
  float peak;
};

const sound_def SOUNDS[] = {
    {{"snd\\flipper.wav", 16}, flipper, 0.89f},
    {{"snd\\pop.wav", 16}, pop, 0.89f},
    {{"snd\\bumper.wav", 16}, bumper, 0.89f},
    {{"snd\\target.wav", 16}, target, 0.85f},
    {{"snd\\spinner.wav", 16}, spinner, 0.85f},
    {{"snd\\drop_hole.wav", 16}, drop_hole, 0.85f},
    {{"snd\\teleporter.wav", 16}, teleporter, 0.7f},
    {{"snd\\launch.wav", 16}, launch, 0.89f},
    {{"snd\\lose.wav", 16}, lose, 0.8f},
    {{"snd\\tilt.wav", 16}, tilt, 0.7f},
    {{"snd\\ball_hit.wav", 16}, ball_hit, 0.8f},
    {{"snd\\menu.wav", 8}, menu, 0.6f},
};

}  // namespace

std::vector<sound_file> sound_files() {
  std::vector<sound_file> out;
  for (const sound_def& s : SOUNDS) out.push_back(s.file);
  return out;
}

bool write_sounds() {
  for (const sound_def& s : SOUNDS) {
    wave w = s.make();
    synth::normalize(w, s.peak);
    synth::fade_edges(w, 8, synth::samples_for(0.005, RATE));
    const uint32_t rate = static_cast<uint32_t>(RATE);
    const std::string bytes = s.file.bits == 8 ? assets::wav_pcm8(rate, synth::to_pcm8(w))
                                               : assets::wav_pcm16(rate, synth::to_pcm16(w));
    if (!assets::write_file(s.file.data_name, bytes)) return false;
  }
  return true;
}

}  // namespace mkdata
