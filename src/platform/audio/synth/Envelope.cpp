/*
 * Computes levels purely from time, with no stored state, so samples may be asked for in any
 * order.
 */
#include "platform/audio/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {
namespace {

double heldLevel(const Adsr& e, double t) {
    if (t < 0.0) return 0.0;
    // The strict comparison keeps a zero attack from reaching the division; the decay test below
    // does the same.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return 1.0 + (e.sustain - 1.0) * (t / e.decay);
    return e.sustain;
}

}  // namespace

float adsrLevel(const Adsr& e, double t, double gateSeconds) {
    if (t < gateSeconds) return static_cast<float>(heldLevel(e, t));
    // Release starts from the level actually reached: with attack 0.1 and gate 0.05 it falls from
    // 0.5, not from sustain.
    const double atRelease = heldLevel(e, gateSeconds);
    if (e.release <= 0.0f) return 0.0f;
    const double r = (t - gateSeconds) / e.release;
    return static_cast<float>(std::max(0.0, atRelease * (1.0 - r)));
}

double adsrLength(const Adsr& e, double gateSeconds) { return gateSeconds + e.release; }

float expDecay(double t, double tau) {
    if (t < 0.0) return 0.0f;
    return static_cast<float>(std::exp(-t / tau));
}

}  // namespace engine::synth
