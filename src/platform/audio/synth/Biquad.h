#pragma once

namespace engine::synth {

// Second-order filter (the usual cookbook responses): resonances of pipes, cabs and horn bells.
class Biquad {
public:
    static Biquad lowpass(double cutoffHz, double q, double sampleRate);
    static Biquad highpass(double cutoffHz, double q, double sampleRate);
    static Biquad bandpass(double centreHz, double q, double sampleRate);  // 0 dB at the centre
    static Biquad peak(double centreHz, double q, double gainDb, double sampleRate);
    float process(float x);
    void reset();

private:
    static Biquad fromRaw(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace engine::synth
