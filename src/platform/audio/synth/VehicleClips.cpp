/*
 * Synthesizes vehicle sounds from sines, noise and filters, with randomness drawn from seeded
 * generators. The engine and horn are seamless loops: their periodic parts fit whole cycles into
 * the buffer, tails wrap round, filterLooped settles each filter on the loop itself, and the
 * result is turned to a quiet start. The beeper, tick and brake start from silence, so they use
 * filterOnce and faded edges instead. Each builder sets its final level after the last filter,
 * clip or fade, since those change the peak.
 */
#include "platform/audio/synth/VehicleClips.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/synth/Biquad.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/Noise.h"
#include "platform/audio/synth/OnePole.h"
#include "platform/audio/synth/Oscillator.h"
#include "platform/audio/synth/Signal.h"

namespace engine::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Adds a decaying sine ("ping") starting at `start` seconds.
void addPing(Signal& s, int rate, double start, double hz, double tau, float gain) {
    const std::size_t first = framesFor(start, rate);
    // After eight time constants the decay is down to about 0.0003, roughly -70 dB, so cutting it
    // there is not heard.
    const std::size_t length = framesFor(tau * 8.0, rate);
    for (std::size_t i = 0; i < length && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[first + i] += gain * expDecay(t, tau) * static_cast<float>(std::sin(kTwoPi * hz * t));
    }
}

// Adds a burst of decaying noise starting at `start` seconds.
void addNoiseBurst(Signal& s, int rate, double start, double tau, float gain, Noise& noise) {
    const std::size_t first = framesFor(start, rate);
    const std::size_t length = framesFor(tau * 8.0, rate);
    for (std::size_t i = 0; i < length && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Each sample written takes one value from the shared generator, so changing a burst's
        // length changes the noise of whatever is drawn after it.
        s[first + i] += gain * expDecay(t, tau) * noise.white();
    }
}

}  // namespace

// In a four-stroke engine each cylinder fires once per two revolutions, hence 120: six cylinders
// at 600 rpm give 30 Hz.
float engineFiringHz(float rpm, int cylinders) { return rpm / 120.0f * static_cast<float>(cylinders); }

namespace {
// Whole engine cycles (two revolutions each) nearest to the wanted length, at least one. For 2 s
// at 650 rpm, 10.83 cycles round to 11.
double engineLoopCycles(const EngineLoopSettings& settings) {
    return std::max(1.0, std::round(settings.seconds * (settings.rpm / 120.0)));
}
}  // namespace

// The loop length follows from the rounded cycle count, so it can differ from the requested
// seconds: 11 cycles at 650 rpm last about 2.03 s, or 89557 frames at 44100 Hz.
std::size_t engineLoopFrames(const EngineLoopSettings& settings) {
    return framesFor(engineLoopCycles(settings) / (settings.rpm / 120.0), settings.sampleRate);
}

AudioClip buildEngineLoop(const EngineLoopSettings& settings) {
    assert(settings.rpm > 0.0f && settings.cylinders > 0);
    const int rate = settings.sampleRate;
    const double load = std::clamp<double>(settings.load, 0.0, 1.0);
    const double cycles = engineLoopCycles(settings);
    const std::size_t frames = engineLoopFrames(settings);
    const auto firings = static_cast<std::size_t>(cycles) * static_cast<std::size_t>(settings.cylinders);
    // Taken from the rounded frame count rather than from rpm, so the firings divide the buffer
    // exactly and the gap across the seam matches the others. It is usually not a whole number.
    const double period = static_cast<double>(frames) / static_cast<double>(firings);  // samples
    // One generator feeds all the random parts in sequence, so adding or moving a draw changes
    // every later one for the same seed.
    Noise noise(settings.seed);

    // No two cylinders burn quite alike: that unevenness is the lope of a diesel.
    std::vector<float> cylinderGain(static_cast<std::size_t>(settings.cylinders));
    // Drawn once per cylinder, between 0.86 and 1.14, so the same unevenness returns each engine
    // cycle.
    for (float& g : cylinderGain) g = 1.0f + 0.14f * noise.white();

    Signal combustion(frames, 0.0f), clatter(frames, 0.0f);
    const double tau = 0.0003 + 0.0001 * load;  // pressure rise time, s: the sharper, the harsher
    const float pulseGain = static_cast<float>(0.75 + 0.5 * load);
    const float clatterGain = static_cast<float>(1.1 - 0.5 * load);  // diesels clatter most at idle
    Signal pulse, knock;
    for (std::size_t k = 0; k < firings; ++k) {
        const double at = (static_cast<double>(k) + 0.02 * noise.white()) * period;
        const auto start = static_cast<std::size_t>(std::floor(at));
        const double frac = at - static_cast<double>(start);
        // The fixed cylinder gain gets a further 7 % of variation per firing, so successive cycles
        // are not exact copies.
        const float gain = cylinderGain[k % cylinderGain.size()] * (1.0f + 0.07f * noise.white()) * pulseGain;
        // At ten time constants the pulse has dropped to about 0.1 % of its peak.
        pulse.assign(framesFor(tau * 10.0, rate), 0.0f);
        for (std::size_t i = 0; i < pulse.size(); ++i) {
            // Subtracting the fraction lets a pulse begin between two samples; snapping to whole
            // samples would make the firing rhythm uneven.
            const double t = (static_cast<double>(i) - frac) / rate / tau;
            // The shape t * exp(1 - t) peaks at exactly 1 when t is 1, so gain is the pulse's true
            // height.
            pulse[i] = t > 0.0 ? gain * static_cast<float>(t * std::exp(1.0 - t)) : 0.0f;
        }
        // Wrapping carries the tail of the last pulse into the start of the loop.
        mixInto(combustion, pulse, 1.0f, start % frames, true);
        // The injector knock comes a touch after the pressure rise.
        knock.assign(framesFor(0.004, rate), 0.0f);
        // Uses the firing's own gain, so a strong cylinder also knocks louder.
        for (std::size_t i = 0; i < knock.size(); ++i)
            knock[i] = noise.white() * expDecay(static_cast<double>(i) / rate, 0.0007) * gain;
        mixInto(clatter, knock, clatterGain, (start + framesFor(tau * 0.5, rate)) % frames, true);
    }

    // Exhaust pipe and chassis: a boomy low resonance, darker when idling.
    filterLooped(combustion, Biquad::highpass(18.0, 0.7, rate));
    filterLooped(combustion, Biquad::peak(80.0, 0.9, 2.0, rate));
    filterLooped(combustion, Biquad::peak(520.0, 1.5, 3.0, rate));
    // Opens with load, from 1100 Hz at idle to 2600 Hz at full load.
    filterLooped(combustion, Biquad::lowpass(1100.0 + 1500.0 * load, 0.8, rate));
    filterLooped(clatter, Biquad::bandpass(2400.0, 0.9, rate));
    filterLooped(clatter, Biquad::lowpass(6000.0, 0.7, rate));

    // Intake and exhaust roar, breathing with the firing.
    Signal envelope(frames);
    // Rectifying and then smoothing at 25 Hz gives a loudness curve that follows the combustion.
    for (std::size_t i = 0; i < frames; ++i) envelope[i] = std::abs(combustion[i]);
    filterLooped(envelope, OnePole::lowpass(25.0, rate));
    // Dividing by the mean makes the roar's modulation independent of the pulse level; the floor
    // avoids dividing by zero.
    const float envelopeMean = std::max(1e-6f, [&] {
        double sum = 0.0;
        for (float e : envelope) sum += e;
        return static_cast<float>(sum / static_cast<double>(frames));
    }());
    Signal roar(frames);
    for (float& x : roar) x = noise.pink();
    filterLooped(roar, Biquad::bandpass(380.0 + 500.0 * load, 0.6, rate));
    // The factor averages about 1: where the envelope is twice its mean, the roar is scaled by
    // 1.6.
    for (std::size_t i = 0; i < frames; ++i) roar[i] *= 0.4f + 0.6f * envelope[i] / envelopeMean;

    Signal mix(frames, 0.0f);
    // Clatter is divided by the combustion peak too, not its own, which preserves the balance set
    // by pulseGain and clatterGain.
    const float combustionPeak = std::max(peakOf(combustion), 1e-6f);
    mixInto(mix, combustion, 1.0f / combustionPeak);
    mixInto(mix, clatter, 1.0f / combustionPeak);
    // The roar is scaled by its own peak instead, so its share is set by load alone: 0.15 at idle,
    // 0.5 at full load.
    mixInto(mix, roar, static_cast<float>(0.15 + 0.35 * load) / std::max(peakOf(roar), 1e-6f));
    if (load > 0.0) {
        // Turbo whistle, a whole number of cycles so the loop stays clean.
        const double whistle = loopFrequency(2900.0 + 1500.0 * load, frames, rate);
        const auto g = static_cast<float>(0.012 * load);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The overtone at twice the frequency also fits whole cycles, so it closes at the seam
            // as well.
            mix[i] += g * static_cast<float>(std::sin(kTwoPi * whistle * t) + 0.3 * std::sin(kTwoPi * 2.0 * whistle * t));
        }
    }
    // Fixes the level going into the saturation, so the amount of distortion does not depend on
    // how loud the mix came out.
    normalizePeak(mix, 0.9f);
    softClip(mix, 2.0f);
    filterLooped(mix, Biquad::highpass(20.0, 0.7, rate));  // no DC after the asymmetric pulses
    normalizePeak(mix, 0.8f);
    // Must come last: the quietest point is only known once the samples are final.
    rotateToQuietStart(mix);
    return toClip(settings.name, rate, mix);
}

AudioClip buildAirHorn(int rate, std::uint64_t seed) {
    // With a one-second loop, whole-number frequencies already fit, so the trumpets keep their
    // pitches and each twin, 1 Hz higher, beats against its partner once per loop.
    const std::size_t frames = framesFor(1.0, rate);
    Signal mix(frames, 0.0f);
    // Three trumpets on a major chord, each a touch out of tune with a weaker twin for the
    // beating of real reeds. Partials are sines (band-limited) at scattered phases: lined up they
    // would all peak together once per loop and tick.
    Noise noise(seed);
    const double trumpets[] = {185.0, 233.0, 277.0};
    for (double base : trumpets) {
        for (double detune : {0.0, 1.0}) {
            const double hz = loopFrequency(base + detune, frames, rate);
            const float twin = detune == 0.0 ? 1.0f : 0.35f;
            // Stops below 7000 Hz: the 185 Hz trumpet gets 37 partials, the last at 6845 Hz.
            // Multiples of a fitted frequency fit the loop too.
            for (int n = 1; n * hz < 7000.0; ++n) {
                const double h = n * hz;
                // The bell makes a bright nasal formant; falling partials above it.
                const double formant = 1.0 + 1.6 * std::exp(-std::pow((h - 950.0) / 380.0, 2.0)) +
                                       0.9 * std::exp(-std::pow((h - 2400.0) / 700.0, 2.0));
                const auto amp = static_cast<float>(twin * formant / std::pow(n, 0.85));
                const double phase = kTwoPi * noise.uniform();
                for (std::size_t i = 0; i < frames; ++i)
                    mix[i] += amp * static_cast<float>(std::sin(kTwoPi * h * static_cast<double>(i) / rate + phase));
            }
        }
    }
    Signal breath(frames);
    for (float& x : breath) x = noise.white();
    filterLooped(breath, Biquad::bandpass(1800.0, 1.2, rate));
    normalizePeak(mix, 0.9f);
    // Added after the normalise, so the breath stays at 0.04 against a tone peak of 0.9 however
    // many partials were summed.
    mixInto(mix, breath, 0.04f / std::max(peakOf(breath), 1e-6f));
    softClip(mix, 1.8f);
    normalizePeak(mix, 0.7f);
    rotateToQuietStart(mix);
    return toClip("horn", rate, mix);
}

AudioClip buildReversingBeeper(int rate) {
    // Half a second of beep in a one-second buffer: the silent rest makes the pause when the clip
    // repeats.
    Signal mix(framesFor(1.0, rate), 0.0f);
    Signal beep(framesFor(0.5, rate));
    Oscillator piezo(Waveform::Square, 1120.0, rate);
    for (float& x : beep) x = piezo.next();
    filterOnce(beep, Biquad::lowpass(3800.0, 0.7, rate));
    filterOnce(beep, Biquad::peak(1120.0, 2.0, 4.0, rate));
    // Fading after the filters brings both ends of the beep to zero, so it meets the silence
    // without a step.
    fadeEdges(beep, rate, 0.004, 0.006);
    mixInto(mix, beep, 1.0f);
    normalizePeak(mix, 0.6f);
    return toClip("reverse_beeper", rate, mix);
}

AudioClip buildIndicatorTick(bool lampOn, int rate, std::uint64_t seed) {
    Signal mix(framesFor(0.08, rate), 0.0f);
    // A different seed for lamp off, so the two clicks do not share the same noise.
    Noise noise(seed + (lampOn ? 0 : 1));
    const double high = lampOn ? 3100.0 : 2300.0;
    const double body = lampOn ? 1250.0 : 820.0;
    const double bounce = lampOn ? 0.009 : 0.011;  // the relay contact bounces once
    Signal snap(mix.size(), 0.0f);
    addNoiseBurst(snap, rate, 0.0, 0.0007, 0.9f, noise);
    addNoiseBurst(snap, rate, bounce, 0.0005, 0.3f, noise);
    // Only the noise is highpassed. The pings go straight into the mix afterwards, or the filter
    // would thin out the 820 and 1250 Hz body.
    filterOnce(snap, Biquad::highpass(1800.0, 0.7, rate));
    mixInto(mix, snap, 1.0f);
    addPing(mix, rate, 0.0, high, 0.003, 1.0f);
    addPing(mix, rate, 0.0, body, 0.007, 0.6f);
    addPing(mix, rate, bounce, high * 1.05, 0.002, 0.3f);
    // The very short fade-in removes the starting step but keeps the snap sharp.
    fadeEdges(mix, rate, 0.0003, 0.01);
    normalizePeak(mix, 0.7f);
    return toClip(lampOn ? "indicator_on" : "indicator_off", rate, mix);
}

AudioClip buildAirBrakeHiss(int rate, std::uint64_t seed) {
    const double seconds = 1.2;
    Signal hiss(framesFor(seconds, rate));
    Noise noise(seed);
    for (float& x : hiss) x = noise.white();
    // The three filters shape steady noise; the level curve comes after them so they cannot smear
    // its fast attack.
    filterOnce(hiss, Biquad::highpass(1200.0, 0.7, rate));
    filterOnce(hiss, Biquad::peak(5200.0, 0.8, 6.0, rate));
    filterOnce(hiss, Biquad::lowpass(11000.0, 0.7, rate));
    for (std::size_t i = 0; i < hiss.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.008);
        // A sharp blast as the valve opens, then the tank pressure falls away.
        const double level = attack * (0.3 + 0.7 * expDecay(t, 0.09)) * expDecay(t, 0.5);
        // At 0.09 s the level is about 0.47: the blast term has fallen to 0.56 and the slow decay
        // to 0.84.
        hiss[i] *= static_cast<float>(level);
    }
    // The valve thump is built apart and mixed in late, so neither the hiss filters nor its 8 ms
    // attack dull it.
    Signal valve(hiss.size(), 0.0f);
    addPing(valve, rate, 0.0, 170.0, 0.015, 0.5f);
    addNoiseBurst(valve, rate, 0.0, 0.001, 0.4f, noise);
    mixInto(hiss, valve, 1.0f);
    // At 1.2 s the hiss would still be near 0.03 of its level, so the long fade takes it to zero.
    fadeEdges(hiss, rate, 0.0005, 0.15);
    normalizePeak(hiss, 0.6f);
    return toClip("air_brake", rate, hiss);
}

}  // namespace engine::synth
