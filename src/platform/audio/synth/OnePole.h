#pragma once

namespace engine::synth {

// The gentlest filter: 6 dB per octave. Smooths control signals and tilts noise.
class OnePole {
public:
    static OnePole lowpass(double cutoffHz, double sampleRate);
    static OnePole highpass(double cutoffHz, double sampleRate);
    float process(float x);
    void reset() { state_ = 0.0; }

private:
    double coefficient_ = 1.0;
    double state_ = 0.0;
    bool highpass_ = false;
};

}  // namespace engine::synth
