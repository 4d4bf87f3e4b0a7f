/*
 * Generates waveforms by advancing a phase counted in cycles and wrapped to 0 ... 1. The stateless
 * waveformAt gives the plain shapes, while next softens the jumps of square and saw over one
 * sample on either side. The triangle has no jumps, so next takes it straight from waveformAt.
 */
#include "platform/audio/synth/Oscillator.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

// Polynomial band-limited step correction around a discontinuity at phase 0.
double polyBlep(double t, double dt) {
    // Just after the step: the correction runs from -1 at the step to 0 one sample later.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the step: the correction rises from 0 to +1, mirroring the other side.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Using floor also brings negative phases into range: -0.25 becomes 0.75.
double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Oscillator::Oscillator(Waveform waveform, double frequencyHz, double sampleRate, double phase)
    : waveform_(waveform), sampleRate_(sampleRate), phase_(wrap(phase)) {
    assert(sampleRate > 0.0);
    setFrequency(frequencyHz);
}

// Leaves the phase alone, so a pitch change mid-note causes no jump in the waveform.
void Oscillator::setFrequency(double frequencyHz) { increment_ = frequencyHz / sampleRate_; }

float Oscillator::next() {
    const double p = phase_;
    // The correction width must be positive even when a negative frequency runs the phase
    // backwards.
    const double dt = std::abs(increment_);
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine: value = std::sin(2.0 * std::numbers::pi * p); break;
        case Waveform::Triangle: value = waveformAt(Waveform::Triangle, p); break;
        // Shifted by half a cycle so the saw starts at 0; its drop falls at phase 0.5, and being
        // downward it subtracts the correction.
        case Waveform::Saw: value = wrap(p + 0.5) * 2.0 - 1.0 - polyBlep(wrap(p + 0.5), dt); break;
        case Waveform::Square:
            value = (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(wrap(p + 0.5), dt);
            break;
    }
    phase_ = wrap(phase_ + increment_);
    return static_cast<float>(value);
}

float waveformAt(Waveform waveform, double phase) {
    const double p = wrap(phase);
    switch (waveform) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw: return static_cast<float>(wrap(p + 0.5) * 2.0 - 1.0);
        case Waveform::Triangle:
            // Three straight pieces that meet at the peaks: 0 up to 1, down through 0 at half a
            // cycle to -1, then back up to 0.
            if (p < 0.25) return static_cast<float>(4.0 * p);
            if (p < 0.75) return static_cast<float>(2.0 - 4.0 * p);
            return static_cast<float>(4.0 * p - 4.0);
    }
    return 0.0f;
}

}  // namespace engine::synth
