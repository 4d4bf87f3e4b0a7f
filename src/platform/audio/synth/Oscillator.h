#pragma once

namespace engine::synth {

enum class Waveform { Sine, Square, Saw, Triangle };

// A phase-accumulating oscillator. Square and saw are band-limited (PolyBLEP) so low engine
// notes pitched up do not fizz with aliasing. Every waveform starts at 0 going up, except the
// square, which starts at +1.
class Oscillator {
public:
    Oscillator(Waveform waveform, double frequencyHz, double sampleRate, double phase = 0.0);
    void setFrequency(double frequencyHz);
    double phase() const { return phase_; }  // cycles, 0 ... 1
    float next();

private:
    Waveform waveform_;
    double sampleRate_;
    double phase_;
    double increment_ = 0.0;
};

// The naive waveform at `phase` cycles (no band-limiting), -1 ... 1.
float waveformAt(Waveform waveform, double phase);

}  // namespace engine::synth
