/*
 * Renders single notes and adds them into a shared buffer. Each call builds its own oscillator and
 * filter, so overlapping notes do not disturb each other.
 */
#include "platform/audio/synth/Tone.h"

#include <cmath>

#include "platform/audio/synth/OnePole.h"

namespace engine::synth {

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880 Hz.
double midiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

void addNote(Signal& target, int sampleRate, const Voice& voice, const Note& note) {
    const std::size_t start = framesFor(note.startSeconds, sampleRate);
    const std::size_t length = framesFor(adsrLength(voice.envelope, note.gateSeconds), sampleRate);
    Oscillator osc(voice.waveform, note.frequencyHz, sampleRate);
    OnePole tone = OnePole::lowpass(voice.lowpassHz, sampleRate);
    for (std::size_t i = 0; i < length && start + i < target.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The envelope is applied after the lowpass, so the filter cannot blur the attack or ring
        // past the release.
        target[start + i] += tone.process(osc.next()) * adsrLevel(voice.envelope, t, note.gateSeconds) * note.gain;
    }
}

}  // namespace engine::synth
