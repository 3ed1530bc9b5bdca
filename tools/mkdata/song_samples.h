// Synthesised 8-bit instruments for the songs. Each sample sounds the note
// C-4 (261.6 Hz) at its C2 speed, so notes play at their written pitch.
#pragma once

#include "tools/assets/s3m_writer.h"

namespace mkdata {

// Looped, sustained voices.
assets::s3m_sample sample_ghost_lead();  // theremin-like sine lead
assets::s3m_sample sample_organ();       // chorused drawbar organ
assets::s3m_sample sample_bass();        // plucked saw bass
assets::s3m_sample sample_choir();       // detuned, breathy pad
// One-shot voices.
assets::s3m_sample sample_bell();        // celesta-like bell
assets::s3m_sample sample_kick();
assets::s3m_sample sample_snare();
assets::s3m_sample sample_hihat();

}  // namespace mkdata
