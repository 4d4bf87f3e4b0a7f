#pragma once

namespace engine::synth {

// Attack, decay and release in seconds; sustain as a level 0 ... 1.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.8f;
    float release = 0.2f;
};

// Level at `t` seconds after the note starts, the key being held for `gateSeconds`.
float adsrLevel(const Adsr& envelope, double t, double gateSeconds);
// How long the note sounds in all, release included.
double adsrLength(const Adsr& envelope, double gateSeconds);

// exp(-t / tau) for t >= 0, 0 before: the decay of struck and clicked things.
float expDecay(double t, double tau);

}  // namespace engine::synth
