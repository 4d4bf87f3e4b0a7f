/*
 * Turns a frequency, Q and gain into second-order filter coefficients and runs samples through
 * them. Each response gets its cosine and bandwidth term from angleOf, then passes six raw
 * coefficients to fromRaw. The two delay values carry over between process calls, so a filter
 * object belongs to one stream until it is reset.
 */
#include "platform/audio/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

struct Angle {
    double cosw, alpha;
};

Angle angleOf(double hz, double q, double rate) {
    // The clamp keeps the frequency under half the sample rate: at 44100 Hz, a request for 30000
    // Hz becomes 21609 Hz.
    const double w = 2.0 * std::numbers::pi * std::clamp(hz, 1.0, rate * 0.49) / rate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.01))};
}

}  // namespace

Biquad Biquad::fromRaw(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    // Dividing through by a0 makes the leading feedback coefficient 1, so process needs no
    // division.
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::lowpass(double cutoffHz, double q, double sampleRate) {
    const Angle a = angleOf(cutoffHz, q, sampleRate);
    return fromRaw((1 - a.cosw) / 2, 1 - a.cosw, (1 - a.cosw) / 2, 1 + a.alpha, -2 * a.cosw, 1 - a.alpha);
}

Biquad Biquad::highpass(double cutoffHz, double q, double sampleRate) {
    const Angle a = angleOf(cutoffHz, q, sampleRate);
    return fromRaw((1 + a.cosw) / 2, -(1 + a.cosw), (1 + a.cosw) / 2, 1 + a.alpha, -2 * a.cosw, 1 - a.alpha);
}

Biquad Biquad::bandpass(double centreHz, double q, double sampleRate) {
    const Angle a = angleOf(centreHz, q, sampleRate);
    return fromRaw(a.alpha, 0.0, -a.alpha, 1 + a.alpha, -2 * a.cosw, 1 - a.alpha);
}

Biquad Biquad::peak(double centreHz, double q, double gainDb, double sampleRate) {
    const Angle a = angleOf(centreHz, q, sampleRate);
    // Divides by 40, not 20, because g multiplies the numerator and divides the denominator: the
    // centre gain is g squared. For 6 dB, g is about 1.41 and the gain about 2.
    const double g = std::pow(10.0, gainDb / 40.0);
    return fromRaw(1 + a.alpha * g, -2 * a.cosw, 1 - a.alpha * g, 1 + a.alpha / g, -2 * a.cosw, 1 - a.alpha / g);
}

float Biquad::process(float x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    // Reads z2_ from the previous sample, so it must run before z2_ is updated.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

void Biquad::reset() { z1_ = z2_ = 0.0; }

}  // namespace engine::synth
