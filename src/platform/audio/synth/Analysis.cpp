/*
 * Measures level, pitch, spectrum and discontinuities of sample data, so that sounds can be judged
 * by numbers. measureClip() mixes a clip to mono and runs the other measurements on it. There are
 * three separate pitch estimates: counted zero crossings, the strongest spectral peak, and the
 * repeat period found by autocorrelation. The last two share one FFT, which needs a power-of-two
 * length, so their input is zero-padded to fit.
 */
#include "platform/audio/synth/Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace engine::synth {
namespace {

using Complex = std::complex<double>;

// Radix-2 transform in place; the length must be a power of two. The inverse is not divided by n,
// so callers should use only ratios of its results.
void fft(std::vector<Complex>& a, bool inverse) {
    const std::size_t n = a.size();
    // Puts elements in bit-reversed order, with j tracking i's mirrored bits: for n = 8, index 1
    // trades places with 4 and 3 with 6. Testing i < j swaps each pair once instead of swapping it
    // back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one of length len, with w
    // turning by one step per output bin.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
        const Complex step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            Complex w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::size_t nextPow2(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Power spectrum of at most the first 2^16 samples, Hann-windowed and zero-padded.
std::vector<double> powerSpectrum(std::span<const float> samples, std::size_t& fftSize) {
    const std::size_t n = std::min<std::size_t>(samples.size(), 65536);
    // Doubling before rounding up leaves at least half the input zero, which gives finer bins:
    // 48000 samples use a size of 131072.
    fftSize = nextPow2(std::max<std::size_t>(n, 2) * 2);
    std::vector<Complex> a(fftSize);
    for (std::size_t i = 0; i < n; ++i) {
        // The window rises from 0 at the start to 1 in the middle and falls again, so the cut ends
        // do not smear energy over distant bins.
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        a[i] = samples[i] * w;
    }
    fft(a, false);
    // Real input has a mirrored upper half, so only the lower bins are kept.
    std::vector<double> power(fftSize / 2);
    for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]);
    return power;
}

}  // namespace

float rmsDb(std::span<const float> samples) {
    if (samples.empty()) return -120.0f;
    double sum = 0.0;
    for (float x : samples) sum += static_cast<double>(x) * x;
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    // The floor matches the threshold, as 1e-6 is exactly -120 dB; silence therefore never reaches
    // log10(0). A constant 0.5 gives about -6 dB.
    return rms > 1e-6 ? static_cast<float>(20.0 * std::log10(rms)) : -120.0f;
}

float zeroCrossingFrequency(std::span<const float> samples, int sampleRate) {
    double first = -1.0, last = -1.0;
    std::size_t count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            // Places the crossing between the two samples by linear interpolation: -0.25 followed
            // by 0.75 crosses a quarter of the way along. The signs differ, so the divisor cannot
            // be zero.
            const double t = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (count == 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2 || last <= first) return 0.0f;
    // Crossings enclose one period fewer than their count: 11 of them spread over 4800 samples at
    // 48000 Hz give 100 Hz.
    return static_cast<float>(static_cast<double>(count - 1) * sampleRate / (last - first));
}

float dominantFrequency(std::span<const float> samples, int sampleRate, float minHz, float maxHz) {
    std::size_t size = 0;
    const std::vector<double> power = powerSpectrum(samples, size);
    const double binHz = static_cast<double>(sampleRate) / static_cast<double>(size);
    const auto lo = static_cast<std::size_t>(std::max(1.0, minHz / binHz));
    const auto hi = std::min(power.size() - 2, static_cast<std::size_t>(maxHz / binHz));
    std::size_t best = lo;
    for (std::size_t k = lo; k <= hi; ++k)
        if (power[k] > power[best]) best = k;
    // Parabolic fit on log power between neighbouring bins.
    const double a = std::log(power[best - 1] + 1e-30), b = std::log(power[best] + 1e-30),
                 c = std::log(power[best + 1] + 1e-30);
    const double denom = a - 2.0 * b + c;
    // Moves the peak toward its stronger neighbour: logs of 1, 3 and 2 give a shift of about +0.17
    // bin. A flat top has no curvature to divide by and keeps the bin centre.
    const double shift = std::abs(denom) > 1e-12 ? 0.5 * (a - c) / denom : 0.0;
    return static_cast<float>((static_cast<double>(best) + shift) * binHz);
}

float fundamentalFrequency(std::span<const float> samples, int sampleRate, float minHz, float maxHz) {
    const std::size_t n = std::min<std::size_t>(samples.size(), 65536);
    if (n < 4) return 0.0f;
    // Twice the length leaves room for the shifted copy; without the padding, the end of the
    // signal would wrap round and correlate with its start.
    const std::size_t size = nextPow2(n * 2);
    std::vector<Complex> a(size);
    for (std::size_t i = 0; i < n; ++i) a[i] = samples[i];
    fft(a, false);
    // The inverse transform of the power spectrum is the autocorrelation, which avoids multiplying
    // the signal by itself at each lag.
    for (Complex& v : a) v = std::norm(v);
    fft(a, true);
    const double zero = a[0].real();
    if (zero <= 0.0) return 0.0f;
    // The highest pitch sets the shortest lag: at 48000 Hz, 2000 Hz down to 20 Hz means lags 24 to
    // 2400. Stopping at n / 2 keeps at least half the samples in every comparison.
    const auto minLag = static_cast<std::size_t>(std::max(2.0f, sampleRate / maxHz));
    const auto maxLag = std::min(n / 2, static_cast<std::size_t>(sampleRate / minHz));
    // Unbiased, normalised autocorrelation; the first lag within 90 % of the best is the period
    // (so a repeat at twice the period is not mistaken for it).
    auto r = [&](std::size_t lag) {
        return a[lag].real() / zero * static_cast<double>(n) / static_cast<double>(n - lag);
    };
    double best = -1.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r(lag));
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        const double v = r(lag);
        // Only a local peak counts, so a curve that merely slopes down from lag 0 is not taken for
        // a period; if no lag qualifies, the result is 0.
        if (v >= 0.9 * best && v >= r(lag - 1) && v >= r(lag + 1)) {
            const double y0 = r(lag - 1), y1 = v, y2 = r(lag + 1);
            const double denom = y0 - 2.0 * y1 + y2;
            const double shift = std::abs(denom) > 1e-12 ? 0.5 * (y0 - y2) / denom : 0.0;
            return static_cast<float>(sampleRate / (static_cast<double>(lag) + shift));
        }
    }
    return 0.0f;
}

// Short clips return early, and the fields not reached keep their initial values.
ClipMeasurements measureClip(const AudioClip& clip) {
    ClipMeasurements m;
    const std::vector<float> mono = clip.monoFloat();
    m.seconds = clip.durationSeconds();
    if (mono.empty()) return m;
    const int rate = clip.sampleRate();
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float a = std::abs(mono[i]);
        m.peak = std::max(m.peak, a);
        if (a >= 0.999f) ++m.clippedSamples;
    }
    if (mono.size() >= 3) {
        std::vector<float> jumps(mono.size() - 2);
        for (std::size_t i = 2; i < mono.size(); ++i)
            jumps[i - 2] = std::abs(mono[i] - (2.0f * mono[i - 1] - mono[i - 2]));
        // Index of the 99.9th percentile: 2000 jumps give 1998. A jump is the distance from the
        // straight line through the two samples before it, so 0.1, 0.2, 0.5 counts as 0.2. A
        // steady slope counts as nothing.
        const std::size_t rank = (jumps.size() * 999) / 1000;
        std::nth_element(jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(rank), jumps.end());
        m.jumpP999 = jumps[rank];
        const std::size_t n = mono.size();
        // The same prediction carried from the last two samples to the first one, which shows how
        // rough the join is when the clip loops.
        m.seamJump = std::abs(mono[0] - (2.0f * mono[n - 1] - mono[n - 2]));
    }
    m.rmsDb = rmsDb(mono);
    m.zeroCrossingHz = zeroCrossingFrequency(mono, rate);
    if (mono.size() < 16) return m;

    std::size_t size = 0;
    const std::vector<double> power = powerSpectrum(mono, size);
    const double binHz = static_cast<double>(rate) / static_cast<double>(size);
    double total = 0.0, weighted = 0.0;
    // Bin 0 is skipped so that a constant offset affects neither the centroid nor the tonality.
    for (std::size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        weighted += power[k] * static_cast<double>(k) * binHz;
    }
    m.dominantHz = dominantFrequency(mono, rate, 15.0f, static_cast<float>(rate) * 0.45f);
    m.centroidHz = total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
    double near = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        // The band is 3 % to either side, but at least two bins, because at low pitches 3 % can be
        // narrower than the spectrum resolves.
        if (std::abs(hz - m.dominantHz) <= std::max(0.03 * m.dominantHz, 2.0 * binHz)) near += power[k];
    }
    m.tonality = total > 0.0 ? static_cast<float>(near / total) : 0.0f;
    m.fundamentalHz = fundamentalFrequency(mono, rate, 20.0f, 2000.0f);
    return m;
}

}  // namespace engine::synth
