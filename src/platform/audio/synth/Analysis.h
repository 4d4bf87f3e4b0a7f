#pragma once

#include <cstddef>
#include <span>

#include "platform/audio/AudioClip.h"

namespace engine::synth {

// How a clip would strike a listener, in numbers a test can hold it to.
struct ClipMeasurements {
    double seconds = 0.0;
    float peak = 0.0f;               // largest |sample|
    float rmsDb = -120.0f;           // dB below full scale
    std::size_t clippedSamples = 0;  // |sample| >= 0.999
    float zeroCrossingHz = 0.0f;     // rising zero crossings per second
    float dominantHz = 0.0f;         // strongest spectral peak
    float fundamentalHz = 0.0f;      // repetition rate (autocorrelation), 20 ... 2000 Hz
    float centroidHz = 0.0f;         // brightness
    float tonality = 0.0f;           // share of energy within ±3 % of the dominant peak: 1 = pure tone
    // How far the first sample lands from where the last two point (second difference): the
    // click heard when the clip loops. Compare with the same measure inside the clip.
    float seamJump = 0.0f;
    float jumpP999 = 0.0f;           // 99.9th percentile of that measure over the clip
};

ClipMeasurements measureClip(const AudioClip& clip);

float rmsDb(std::span<const float> samples);
// Rising zero crossings per second, interpolated between samples; 0 below two crossings.
float zeroCrossingFrequency(std::span<const float> samples, int sampleRate);
// Strongest spectral peak between minHz and maxHz, refined between bins.
float dominantFrequency(std::span<const float> samples, int sampleRate, float minHz, float maxHz);
// Rate at which the waveform repeats (the firing rate of an engine, the pitch of a horn).
float fundamentalFrequency(std::span<const float> samples, int sampleRate, float minHz, float maxHz);

}  // namespace engine::synth
