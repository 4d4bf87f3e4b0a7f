/*
 * Provides the buffer operations the clip builders share: timing, mixing, levelling, fading, loop
 * preparation and conversion to clips. Most work in place on a mono buffer and keep its length.
 * Levels are relative, so the order of calls matters: saturation depends on how loud the signal
 * already is, and filtering or clipping after a normalise changes the peak again.
 */
#include "platform/audio/synth/Signal.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::synth {

std::size_t framesFor(double seconds, int sampleRate) {
    // Rounds to the nearest frame, and negative times give 0: 0.004 s at 44100 Hz is 176.4, so 176
    // frames.
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sampleRate));
}

void mixInto(Signal& target, const Signal& source, float gain, std::size_t offset, bool wrap) {
    // An empty target would make the modulo below divide by zero.
    if (target.empty()) return;
    const std::size_t n = target.size();
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t j = offset + i;
        if (j >= n) {
            if (!wrap) break;
            // Modulo rather than one subtraction, so a source longer than the target can go round
            // several times. With 100 frames, index 101 lands on 1.
            j %= n;
        }
        target[j] += source[i] * gain;
    }
}

void applyGain(Signal& signal, float gain) {
    for (float& x : signal) x *= gain;
}

float peakOf(const Signal& signal) {
    float peak = 0.0f;
    for (float x : signal) peak = std::max(peak, std::abs(x));
    return peak;
}

void normalizePeak(Signal& signal, float peak) {
    const float current = peakOf(signal);
    if (current > 0.0f) applyGain(signal, peak / current);
}

void softClip(Signal& signal, float drive) {
    assert(drive > 0.0f);
    // Scales so that an input of 1 still comes out as 1; quieter samples are raised relative to
    // it.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : signal) x = std::tanh(x * drive) * norm;
}

void fadeEdges(Signal& signal, int sampleRate, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = signal.size();
    // Fades longer than the buffer are cut to its length; where the two overlap, both gains apply.
    const std::size_t in = std::min(n, framesFor(fadeInSeconds, sampleRate));
    const std::size_t out = std::min(n, framesFor(fadeOutSeconds, sampleRate));
    // The first sample becomes exactly 0, and the loop below does the same for the last.
    for (std::size_t i = 0; i < in; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void rotateToQuietStart(Signal& loop) {
    const std::size_t n = loop.size();
    if (n < 2) return;
    std::size_t best = 0;
    // The score adds the sample's size to its step from the previous sample. For the first sample
    // the previous one is the last, since the buffer loops.
    float bestScore = std::abs(loop[0]) + std::abs(loop[0] - loop[n - 1]);
    for (std::size_t i = 1; i < n; ++i) {
        const float score = std::abs(loop[i]) + std::abs(loop[i] - loop[i - 1]);
        // On a tie the earlier position wins, so a silent loop is not turned at all.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

double loopFrequency(double hz, std::size_t frames, int sampleRate) {
    assert(frames > 0);
    const double seconds = static_cast<double>(frames) / sampleRate;
    // At least one cycle, so a very low request does not become 0 Hz. For 185.3 Hz over 0.5 s,
    // 92.65 cycles round to 93, giving 186 Hz.
    const double cycles = std::max(1.0, std::round(hz * seconds));
    return cycles / seconds;
}

AudioClip toClip(std::string name, int sampleRate, const Signal& mono) {
    return AudioClip::fromFloat(std::move(name), sampleRate, 1, mono);
}

AudioClip toStereoClip(std::string name, int sampleRate, const Signal& left, const Signal& right) {
    // The loop below indexes both channels by the length of the left one.
    assert(left.size() == right.size());
    std::vector<float> interleaved(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return AudioClip::fromFloat(std::move(name), sampleRate, 2, std::move(interleaved));
}

}  // namespace engine::synth
