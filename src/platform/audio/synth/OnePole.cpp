/*
 * Smooths by moving a stored state part of the way towards each input; the highpass returns what
 * that smoothing leaves over.
 */
#include "platform/audio/synth/OnePole.h"

#include <cmath>
#include <numbers>

namespace engine::synth {

OnePole OnePole::lowpass(double cutoffHz, double sampleRate) {
    OnePole f;
    // For a positive cutoff this lies between 0 and 1, so the state cannot overshoot its input.
    f.coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate);
    return f;
}

OnePole OnePole::highpass(double cutoffHz, double sampleRate) {
    OnePole f = lowpass(cutoffHz, sampleRate);
    f.highpass_ = true;
    return f;
}

float OnePole::process(float x) {
    state_ += coefficient_ * (x - state_);
    return static_cast<float>(highpass_ ? x - state_ : state_);
}

}  // namespace engine::synth
