/*
 * Renders single notes and drum hits by adding samples onto whatever the track already holds.
 * addNote turns a MIDI note into a frequency and picks one of three ways to sound it: a
 * noise-filled delay line for plucked strings, a bank of decaying partials for piano, bell and
 * organ, or a per-sample oscillator loop for the rest. addDrum has a loop of its own built on
 * noise and sines. The loops stop at the end of the track and never grow it, so the caller sizes
 * it first. Noise and random phases come from the caller's Rng, so the order of calls is part of
 * the result.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace musicgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Phase counts cycles, not radians, and may grow without wrapping. The result runs from -1 to 1:
// phase 0.25 gives 0.5 and phase 0.75 gives -0.5.
double saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }
double square(double phase) { return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; }

// Negative times become frame 0 before the cast, since a negative double has no defined unsigned
// value. Fractions are cut off: 0.5 s is frame 11025.
std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

// Attack then hold then release, times in seconds.
double envelope(double t, double length, double attack, double release) {
    if (t < 0.0) return 0.0;
    // A zero attack starts at full level instead of dividing by zero.
    double level = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    // The release scales the attack level rather than replacing it, so a note shorter than its
    // attack goes on rising while it fades. With length 0.1, attack 0.25 and release 0.6, the
    // level at 0.4 s is 1.0 * (1 - 0.3 / 0.6) = 0.5.
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
    return level;
}

// Karplus-Strong string: a ring of noise about one period long is played round and round, and each
// pass averages neighbouring samples, so the noise settles into a mellowing tone.
void pluck(Track& track, double start, double seconds, double hz, float gain, double damping, double brightness, Rng& rng) {
    // The ring has a whole number of samples, so 440 Hz gives 22050 / 440 = 50.1, cut to 50. At
    // least two are needed, or the averaging has no neighbour and a very high pitch would leave an
    // empty ring.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz));
    std::vector<double> line(period);
    for (double& v : line) v = rng.noise();
    // Soften the excitation: darker strings start from smoother noise.
    for (std::size_t i = 1; i < period; ++i) line[i] = brightness * line[i] + (1.0 - brightness) * line[i - 1];
    const std::size_t first = frameAt(start);
    // The extra 0.4 s is the room for the fade below, which takes the string to zero instead of
    // cutting it off.
    const std::size_t length = frameAt(seconds + 0.4);
    std::size_t k = 0;
    for (std::size_t i = 0; i < length && first + i < track.size(); ++i) {
        const std::size_t next = (k + 1) % period;
        const double out = line[k];
        // Averaging with the next sample wears high frequencies down faster than low ones. The
        // damping factor takes a little off every pass and has to stay at or below 1, or the ring
        // would grow louder.
        line[k] = damping * 0.5 * (line[k] + line[next]);
        k = next;
        const double t = static_cast<double>(i) / kRate;
        const double fade = t > seconds ? std::max(0.0, 1.0 - (t - seconds) / 0.4) : 1.0;
        track[first + i] += static_cast<float>(gain * out * fade);
    }
}

// A decaying sine made by turning a phasor: no sin() or exp() per sample.
struct Partial {
    // (re, im) is the current point, cosStep and sinStep turn it by one sample, and decayStep
    // shrinks it.
    double re, im, cosStep, sinStep, decayStep;
    // tau is the time in seconds in which the amplitude falls to 1/e. Zero means no decay at all,
    // which the organ and the vibrato rely on.
    Partial(double hz, double phase, double amp, double tau)
        : re(amp * std::cos(phase)), im(amp * std::sin(phase)), cosStep(std::cos(kTwoPi * hz / kRate)),
          sinStep(std::sin(kTwoPi * hz / kRate)), decayStep(tau > 0.0 ? std::exp(-1.0 / (tau * kRate)) : 1.0) {}
    // Returns the value before the turn, so the first sample is amp * sin(phase). Each call moves
    // the state on, so it must run exactly once per sample.
    double next() {
        const double out = im;
        // The new re waits in r because the next line still needs the old one.
        const double r = (re * cosStep - im * sinStep) * decayStep;
        im = (re * sinStep + im * cosStep) * decayStep;
        re = r;
        return out;
    }
};

// Struck and drawbar sounds: a handful of partials, each with its own decay.
void addPartials(Track& track, double start, double seconds, double release, const std::vector<Partial>& shape, float gain) {
    // Playing a partial changes it, so the loop works on its own copy of the shape.
    std::vector<Partial> partials = shape;
    const std::size_t first = frameAt(start);
    const std::size_t length = frameAt(seconds + release);
    for (std::size_t i = 0; i < length && first + i < track.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (Partial& p : partials) v += p.next();
        // The 3 ms ramp hides the jump of a partial that starts at a random phase and so away from
        // zero.
        const double env = std::min(1.0, t / 0.003) * (t > seconds ? std::max(0.0, 1.0 - (t - seconds) / release) : 1.0);
        track[first + i] += static_cast<float>(gain * env * v);
    }
}

}  // namespace

// This is xorshift64*. The shifts turn a zero state into zero again, and the + 1 in the
// constructor keeps seed 0 away from that.
std::uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits fit a double exactly, so the result can be 0 but stays just below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53); }

int Rng::range(int low, int high) {
    // An empty range answers low without drawing a number, so the sequence does not move on.
    if (high <= low) return low;
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low));
}

// Note 69 is 440 Hz and every 12 notes double it: 81 gives 880 Hz. Fractional notes work too.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The instruments draw different amounts from rng: a pluck one number per ring sample, piano and
// bell one, the organ none, the oscillator voices three. Changing one note's instrument therefore
// shifts every later draw from the same generator.
void addNote(Track& track, Instrument instrument, double start, double seconds, double midiNote, float gain, Rng& rng) {
    const double hz = midiHz(midiNote);
    if (instrument == Instrument::Pluck) return pluck(track, start, seconds, hz, gain, 0.996, 0.8, rng);
    // Bass notes this low are dropped in silence: MIDI note 23 (30.9 Hz) still sounds, 22 (29.1
    // Hz) does not.
    if (instrument == Instrument::Bass && hz < 30.0) return;
    if (instrument == Instrument::Piano) {
        // Low strings ring longer: 60 Hz gets a decay time of 1.5 s, 440 Hz about 0.64 s.
        const double body = 0.5 + 60.0 / hz;
        // The string rings on for 1.2 s after the written length and only then takes its 0.3 s
        // release. The upper partials sit slightly sharp of whole multiples and die away sooner
        // than the fundamental.
        return addPartials(track, start, seconds + 1.2, 0.3,
                           {Partial(hz, rng.uniform() * kTwoPi, 0.6, body), Partial(2.0 * hz, 0.0, 0.3, std::min(body, 0.3)),
                            Partial(3.01 * hz, 0.0, 0.15, 0.15), Partial(4.02 * hz, 0.0, 0.07, 0.08)},
                           gain);
    }
    if (instrument == Instrument::Bell) {
        // Partials far from whole multiples of the note give the metallic colour.
        return addPartials(track, start, seconds + 1.5, 0.4,
                           {Partial(hz, 0.0, 0.45, 0.7), Partial(2.76 * hz, rng.uniform() * kTwoPi, 0.27, 0.7),
                            Partial(5.4 * hz, 0.0, 0.13, 0.2)},
                           gain);
    }
    if (instrument == Instrument::Organ) {
        // A tau of 0 holds every partial steady until the 0.1 s release. The amplitudes add up to
        // 0.8, so the sum stays below full scale at gain 1.
        return addPartials(track, start, seconds, 0.1,
                           {Partial(hz, 0.0, 0.4, 0.0), Partial(2.0 * hz, 0.0, 0.2, 0.0), Partial(3.0 * hz, 0.0, 0.12, 0.0),
                            Partial(4.0 * hz, 0.0, 0.08, 0.0)},
                           gain);
    }

    double attack = 0.005, release = 0.08, tail = 0.0;
    switch (instrument) {
        case Instrument::Pad: attack = 0.25; release = 0.6; break;
        case Instrument::Fiddle: attack = 0.06; release = 0.12; break;
        case Instrument::Sub: tail = 0.5; release = 0.15; break;
        default: break;
    }
    const std::size_t first = frameAt(start);
    const std::size_t length = frameAt(seconds + release + tail);
    // Random starting phases keep notes that begin together from lining up. All three are drawn
    // even for instruments that use only one.
    double phase = rng.uniform(), phase2 = rng.uniform(), phase3 = rng.uniform();
    double low = 0.0, low2 = 0.0;  // one-pole filter states
    // Decays and the vibrato run as per-sample factors and a phasor: no exp() or sin() per sample.
    Partial vibrato(instrument == Instrument::Fiddle ? 6.0 : 5.5, 0.0, 1.0, 0.0);
    // Each factor is applied once per sample, so the first reaches 1/e after 0.08 * 22050 = 1764
    // samples.
    const double fast = std::exp(-1.0 / (0.08 * kRate)), slow = std::exp(-1.0 / (0.8 * kRate));
    const double subDecay = std::exp(-1.0 / (0.6 * kRate)), sweepDecay = std::exp(-1.0 / (0.02 * kRate));
    double fastLevel = 1.0, slowLevel = 1.0, subLevel = 1.0, sweep = 1.5;
    for (std::size_t i = 0; i < length && first + i < track.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = envelope(t, seconds, attack, release);
        double v = 0.0;
        switch (instrument) {
            case Instrument::Pad: {
                phase += hz / kRate;
                // The second saw is 0.6 % sharp and beats slowly against the first, about 2.6
                // times a second at 440 Hz. The third lies an octave below.
                phase2 += hz * 1.006 / kRate;
                phase3 += hz * 0.5 / kRate;
                const double raw = saw(phase) + saw(phase2) + 0.5 * saw(phase3);
                low += 0.08 * (raw - low);
                low2 += 0.08 * (low - low2);
                v = 0.35 * low2;
                break;
            }
            case Instrument::Lead: {
                // The vibrato fades in over the first third of a second, up to 0.6 % of the pitch
                // either way.
                phase += hz * (1.0 + 0.006 * vibrato.next() * std::min(1.0, t * 3.0)) / kRate;
                low += 0.25 * (square(phase) - low);
                v = 0.5 * low;
                break;
            }
            case Instrument::Fiddle: {
                phase += hz * (1.0 + 0.009 * vibrato.next()) / kRate;
                low += 0.3 * (saw(phase) - low);
                low2 += 0.5 * (low - low2);
                v = 0.5 * low2;
                break;
            }
            case Instrument::Bass: {
                phase += hz / kRate;
                // The filter opens to 0.17 at the start and closes towards 0.02, so the note
                // begins bright and turns dull like a plucked string.
                low += (0.02 + 0.15 * fastLevel) * (saw(phase) - low);
                v = 0.9 * low * slowLevel;
                fastLevel *= fast;
                slowLevel *= slow;
                break;
            }
            case Instrument::Sub: {
                // The kick of the note: the pitch falls from above onto the note.
                phase += hz * (1.0 + sweep) / kRate;
                // The sweep starts at 1.5, so the pitch begins at 2.5 times the note. After 20 ms
                // it is down to about 1.55 times.
                sweep *= sweepDecay;
                const double x = 2.0 * (phase - std::floor(phase)) - 1.0;  // -1 ... 1
                const double sine = 4.0 * x * (1.0 - std::abs(x));          // parabolic sine
                v = std::tanh(1.8 * sine) * subLevel;
                subLevel *= subDecay;
                break;
            }
            case Instrument::Power: {
                phase += hz / kRate;
                phase2 += hz * 1.4983 / kRate;
                phase3 += hz * 0.5 / kRate;
                const double raw = saw(phase) + 0.8 * saw(phase2) + 0.6 * saw(phase3);
                // The three saws are summed before the tanh, so they distort together as one
                // chord. The filter after it takes off the harshest overtones.
                v = std::tanh(3.5 * raw);
                low += 0.35 * (v - low);
                v = 0.4 * low;
                break;
            }
            default: break;
        }
        // The shortest attack still ramps: no note starts with a click.
        const double ramp = std::min(1.0, t / 0.003);
        track[first + i] += static_cast<float>(gain * env * ramp * v);
    }
}

// One noise value is drawn per frame whatever the drum, so its length also decides how far rng
// moves on.
void addDrum(Track& track, Drum drum, double start, float gain, Rng& rng) {
    const std::size_t first = frameAt(start);
    // Nothing fades the end of a hit, so the length has to outlast the decay: the open hat is down
    // to e^-3.5, about 3 %, when it stops at 0.35 s.
    const double seconds = drum == Drum::Kick ? 0.45 : drum == Drum::OpenHat ? 0.35 : drum == Drum::Hat ? 0.06 : 0.25;
    const std::size_t length = frameAt(seconds);
    double phase = 0.0, hp = 0.0, lastNoise = 0.0, band = 0.0;
    for (std::size_t i = 0; i < length && first + i < track.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.noise();
        const double high = n - lastNoise;  // crude high-pass: the hiss of cymbals
        lastNoise = n;
        double v = 0.0;
        switch (drum) {
            case Drum::Kick: {
                // The pitch drops from 158 Hz towards 48 Hz. Summing the phase step by step keeps
                // the wave continuous while the frequency changes.
                phase += (48.0 + 110.0 * std::exp(-t / 0.035)) / kRate;
                v = std::sin(kTwoPi * phase) * std::exp(-t / 0.16) + 0.3 * n * std::exp(-t / 0.003);
                break;
            }
            case Drum::Snare: {
                phase += 185.0 / kRate;
                band += 0.45 * (n - band);
                v = 0.5 * std::sin(kTwoPi * phase) * std::exp(-t / 0.05) + 0.7 * band * std::exp(-t / 0.07);
                break;
            }
            case Drum::Clap: {
                band += 0.5 * (n - band);
                // fmod restarts the short decay every 11 ms, which gives three bursts at 0, 11 and
                // 22 ms. From 33 ms on the longer tail takes over.
                const double bursts = std::exp(-std::fmod(t, 0.011) / 0.003) * (t < 0.033 ? 1.0 : 0.0);
                v = band * (0.8 * bursts + 0.6 * std::exp(-t / 0.09) * (t >= 0.033 ? 1.0 : 0.0));
                break;
            }
            case Drum::Hat: v = 0.5 * high * std::exp(-t / 0.015); break;
            case Drum::OpenHat: v = 0.4 * high * std::exp(-t / 0.1); break;
            case Drum::Rim: {
                phase += 1700.0 / kRate;
                v = 0.6 * std::sin(kTwoPi * phase) * std::exp(-t / 0.012) + 0.3 * high * std::exp(-t / 0.005);
                break;
            }
        }
        hp = v;
        track[first + i] += static_cast<float>(gain * hp);
    }
}

}  // namespace musicgen
