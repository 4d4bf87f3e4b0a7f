#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::synth {

// A mono float buffer at a known rate; the working material of every clip builder.
using Signal = std::vector<float>;

std::size_t framesFor(double seconds, int sampleRate);

// Adds `source` × gain into `target` from frame `offset`. With wrap, what runs past the end
// comes in again at the start, which keeps loops seamless.
void mixInto(Signal& target, const Signal& source, float gain, std::size_t offset = 0, bool wrap = false);
void applyGain(Signal& signal, float gain);
float peakOf(const Signal& signal);
// Scales so the loudest sample is `peak` (silence stays silence).
void normalizePeak(Signal& signal, float peak);
// tanh saturation: rounds off peaks and adds the harmonics of a hard-worked engine or horn.
void softClip(Signal& signal, float drive);
void fadeEdges(Signal& signal, int sampleRate, double fadeInSeconds, double fadeOutSeconds);

// Runs a filter over a loop as if it had been playing for ever: one pass to settle its state on
// the loop's own tail, then the pass that is kept. The seam then needs no crossfade.
template <typename Filter>
void filterLooped(Signal& signal, Filter filter) {
    for (float x : signal) filter.process(x);
    for (float& x : signal) x = filter.process(x);
}

template <typename Filter>
void filterOnce(Signal& signal, Filter filter) {
    for (float& x : signal) x = filter.process(x);
}

// Turns a loop so it begins where it is quietest and flattest, so starting it from silence does
// not click. The loop itself is unchanged.
void rotateToQuietStart(Signal& loop);

// Frequency nearest to `hz` that fits a whole number of cycles into `frames` frames.
double loopFrequency(double hz, std::size_t frames, int sampleRate);

AudioClip toClip(std::string name, int sampleRate, const Signal& mono);
AudioClip toStereoClip(std::string name, int sampleRate, const Signal& left, const Signal& right);

}  // namespace engine::synth
