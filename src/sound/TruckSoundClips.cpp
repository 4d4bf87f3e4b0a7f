/*
 * Synthesises the truck's sounds and registers them by path with the audio system. Registration
 * hands over functions rather than samples: one builds the clip, and for some clips a second one
 * gives its length without building it. One-shot sounds are mixed from decaying sines and noise
 * bursts, then filtered, faded and normalised, while engine loops come from settings derived from
 * the truck's id. Cab loops are filtered from their exterior loop, so they depend on that path
 * being registered.
 */
#include "sound/TruckSoundClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/synth/Biquad.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/Noise.h"
#include "platform/audio/synth/Oscillator.h"
#include "platform/audio/synth/Signal.h"
#include "platform/audio/synth/Tone.h"
#include "platform/vehicle/TruckTuning.h"

using namespace engine;
using namespace engine::synth;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kRate = kTruckSoundRate;

// Mixes each byte in by xor and a multiplication that wraps at 64 bits, so an id gives the same
// seed on every run. The cast keeps bytes above 127 from being sign-extended.
std::uint64_t seedOf(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// The cab muffles the engine: the interior loop is the exterior one through the cab's walls.
AudioClip interiorOf(const AudioClip& exterior, std::string name) {
    Signal s = exterior.monoFloat();
    // The clip repeats, so it goes through filterLooped where the one-shot sounds use filterOnce.
    filterLooped(s, Biquad::lowpass(650.0, 0.7, exterior.sampleRate()));
    filterLooped(s, Biquad::peak(110.0, 0.8, 4.0, exterior.sampleRate()));
    // Comes last because both filters change the level.
    normalizePeak(s, 0.8f);
    return toClip(std::move(name), exterior.sampleRate(), s);
}

// Adds to what the signal already holds, so layers can overlap. The sine begins at phase zero,
// which avoids a jump at its first sample, and it ends after eight tau: a tau of 0.03 lasts at
// most 0.24 s. A start beyond the signal's end adds nothing.
void addDecayingSine(Signal& s, double start, double hz, double tau, float gain) {
    const std::size_t first = framesFor(start, kRate);
    for (std::size_t i = first; i < s.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        if (t > tau * 8.0) break;
        s[i] += gain * expDecay(t, tau) * static_cast<float>(std::sin(kTwoPi * hz * t));
    }
}

// The generator is taken by reference, so successive bursts continue one random stream; reordering
// the calls changes the sound of a clip.
void addNoise(Signal& s, double start, double tau, float gain, Noise& noise) {
    const std::size_t first = framesFor(start, kRate);
    for (std::size_t i = first; i < s.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        if (t > tau * 8.0) break;
        s[i] += gain * expDecay(t, tau) * noise.white();
    }
}

// The gearbox: a dull knock of the lever and the ring of the selector.
constexpr double kGearSeconds = 0.25;
// kGearSeconds sizes the signal here and also gives the registered length, so the two agree as
// long as both use it.
AudioClip buildGearClunk() {
    Signal s(framesFor(kGearSeconds, kRate), 0.0f);
    Noise noise(11);
    addDecayingSine(s, 0.0, 95.0, 0.03, 1.0f);
    addDecayingSine(s, 0.004, 870.0, 0.012, 0.35f);
    addNoise(s, 0.0, 0.004, 0.5f, noise);
    filterOnce(s, Biquad::lowpass(3000.0, 0.7, kRate));
    fadeEdges(s, kRate, 0.0005, 0.05);
    normalizePeak(s, 0.7f);
    return toClip("gear", kRate, s);
}

// The starter motor cranking against compression, then the engine catching.
constexpr double kStarterSeconds = 1.6;
AudioClip buildStarter() {
    const double seconds = kStarterSeconds;
    Signal s(framesFor(seconds, kRate), 0.0f);
    Noise noise(13);
    Oscillator whine(Waveform::Saw, 150.0, kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (t > 1.0) break;
        // Each compression stroke slows the motor.
        const double stroke = 0.5 + 0.5 * std::sin(kTwoPi * 7.0 * t);
        // The motor swings seven times a second: a stroke of 0 gives 140 Hz at a gain of 0.35 x
        // 0.6 = 0.21, a stroke of 1 gives 180 Hz at 0.35.
        whine.setFrequency(140.0 + 40.0 * stroke);
        s[i] += 0.35f * static_cast<float>(0.6 + 0.4 * stroke) * whine.next();
    }
    // Filtered before the firing is added, so that the 70 Hz thumps below do not pass through the
    // 600 Hz band.
    filterOnce(s, Biquad::bandpass(600.0, 0.8, kRate));
    // Firing comes in, faster and faster.
    double at = 0.85, gap = 0.09;
    // Firings fall at 0.85, 0.94 and 1.0165 s, each gap 0.85 of the one before. The floor of 0.03
    // keeps the steps from shrinking towards nothing, so the loop reaches its end at 1.5 s.
    while (at < seconds - 0.1) {
        addDecayingSine(s, at, 70.0, 0.02, 0.9f);
        addNoise(s, at, 0.003, 0.4f, noise);
        at += gap;
        gap = std::max(0.03, gap * 0.85);
    }
    fadeEdges(s, kRate, 0.01, 0.2);
    normalizePeak(s, 0.7f);
    return toClip("start_engine", kRate, s);
}

// A crash against the body: a low thump and a burst of metal and glass.
AudioClip buildImpact(std::uint64_t seed) {
    Signal s(framesFor(0.6, kRate), 0.0f);
    Noise noise(seed);
    addDecayingSine(s, 0.0, 55.0 + 10.0 * noise.uniform(), 0.06, 1.0f);
    // The noise gets its own signal so that the bandpass shapes it without thinning out the low
    // thump.
    Signal crunch(s.size(), 0.0f);
    addNoise(crunch, 0.0, 0.05, 0.8f, noise);
    addNoise(crunch, 0.03, 0.03, 0.4f, noise);
    // The centre frequency is drawn after the bursts from the same generator, so the seed varies
    // both the noise and its tone.
    filterOnce(crunch, Biquad::bandpass(1400.0 + 600.0 * noise.uniform(), 0.6, kRate));
    mixInto(s, crunch, 1.0f);
    addDecayingSine(s, 0.01, 1730.0, 0.05, 0.15f);
    fadeEdges(s, kRate, 0.0005, 0.1);
    normalizePeak(s, 0.8f);
    return toClip("impact", kRate, s);
}

// The delivery done: a short rising fanfare.
AudioClip buildJingle() {
    Signal s(framesFor(2.2, kRate), 0.0f);
    Voice lead{Waveform::Square, Adsr{0.01f, 0.08f, 0.6f, 0.25f}, 3500.0};
    Voice pad{Waveform::Triangle, Adsr{0.02f, 0.2f, 0.7f, 0.6f}, 2500.0};
    const double melody[] = {72, 76, 79, 84};
    // The notes start 0.14 s apart, so the fourth begins at 3 x 0.14 = 0.42 s, just as the chord
    // enters, and it is held for 0.8 s instead of 0.12.
    for (int i = 0; i < 4; ++i) addNote(s, kRate, lead, {0.14 * i, midiToHz(melody[i]), i == 3 ? 0.8 : 0.12, 0.35f});
    for (double n : {60.0, 64.0, 67.0}) addNote(s, kRate, pad, {0.42, midiToHz(n), 1.0, 0.25f});
    fadeEdges(s, kRate, 0.002, 0.3);
    normalizePeak(s, 0.7f);
    return toClip("end_mission", kRate, s);
}

}  // namespace

EngineLoopSettings truckEngineSettings(std::string_view truckId) {
    EngineLoopSettings e;
    e.name = "engine_" + std::string(truckId);
    e.sampleRate = kRate;
    e.load = 0.6f;
    e.seconds = 1.5f;
    e.seed = seedOf(truckId);
    const TruckTuning* tuning = findTruckTuning(truckId);
    // An id without tuning counts as 360 kW, which gives six cylinders and 1300 - 210 x 1.5 = 985
    // rpm. Exactly 200 or 400 kW is still a six, and from 450 kW upwards the speed stays at 850.
    const float power = tuning ? tuning->powerKw : 360.0f;
    e.cylinders = power < 200.0f ? 4 : (power > 400.0f ? 8 : 6);
    // Small engines run faster; the recorded speed sets the pitch the mix starts from.
    e.rpm = std::clamp(1300.0f - (power - 150.0f) * 1.5f, 850.0f, 1400.0f);
    return e;
}

// Only composes the two paths. Registration uses this same function, so a lookup through it
// matches the registered names.
TruckEngineClips truckEngineClips(std::string_view truckId) {
    const std::string base = "TruckSounds/Engine/" + std::string(truckId);
    return {base + "/Exterior", base + "/Interior"};
}

void registerTruckSoundClips() {
    // The builders never change: registered once, so the clips one game made serve the next.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using namespace sound::truck_clips;
    // One source of settings for both the builder and the length function, so the reported length
    // cannot drift from the clip.
    auto idle = [] {
        EngineLoopSettings e;
        e.name = "engine_idle";
        e.sampleRate = kRate;
        e.rpm = 700.0f;
        e.load = 0.0f;
        e.seconds = 1.5f;
        return e;
    };
    // Lengths known without synthesis, for where nothing is heard.
    using Length = AudioEngineSystem::Length;
    const auto loopLength = [](const EngineLoopSettings& e) { return Length{e.sampleRate, 1, engineLoopFrames(e)}; };
    // Returns a function that holds its own copy of the duration, since it is called after this
    // one has returned.
    const auto lasting = [](double seconds) { return [seconds] { return Length{kRate, 1, framesFor(seconds, kRate)}; }; };
    AudioEngineSystem::registerClip(kEngineIdle, [idle] { return buildEngineLoop(idle()); },
                                    [idle, loopLength] { return loopLength(idle()); });
    // An interior loop filters the exterior one as built (or builds it, when only the cab plays).
    const auto interior = [](std::string exteriorPath, std::string name) {
        // The strings are moved into the closure because it outlives this call. The exterior clip
        // is fetched when the loop is built, and without one the result is an empty clip.
        return [exteriorPath = std::move(exteriorPath), name = std::move(name)] {
            const AudioClip* exterior = AudioEngineSystem::builtClip(exteriorPath);
            return exterior ? interiorOf(*exterior, name) : AudioClip{};
        };
    };
    // The cab's loop is its exterior loop filtered: as long, in one channel.
    const auto interiorLength = [](std::string exteriorPath) {
        // An exterior path of unknown length yields zero frames instead of an error.
        return [exteriorPath = std::move(exteriorPath)] { return AudioEngineSystem::clipLength(exteriorPath).value_or(Length{0, 1, 0}); };
    };
    AudioEngineSystem::registerClip(kEngineIdleInterior, interior(kEngineIdle, "engine_idle_int"), interiorLength(kEngineIdle));
    AudioEngineSystem::registerClip(kEngineDrive, [] { return buildEngineLoop(truckEngineSettings("peperbelt386")); },
                                    [loopLength] { return loopLength(truckEngineSettings("peperbelt386")); });
    AudioEngineSystem::registerClip(kEngineDriveInterior, interior(kEngineDrive, "engine_drive_int"), interiorLength(kEngineDrive));
    for (const TruckTuning& t : truckTunings()) {
        // A copy of the id goes into each closure, which therefore does not depend on the loop
        // variable.
        const std::string id(t.id);
        const TruckEngineClips clips = truckEngineClips(id);
        AudioEngineSystem::registerClip(clips.exterior, [id] { return buildEngineLoop(truckEngineSettings(id)); },
                                        [id, loopLength] { return loopLength(truckEngineSettings(id)); });
        AudioEngineSystem::registerClip(clips.interior, interior(clips.exterior, "engine_int_" + id), interiorLength(clips.exterior));
    }
    AudioEngineSystem::registerClip(kHorn, [] { return buildAirHorn(kRate); });
    AudioEngineSystem::registerClip(kBrake, [] { return buildAirBrakeHiss(kRate); });
    AudioEngineSystem::registerClip(kReverse, [] { return buildReversingBeeper(kRate); });
    AudioEngineSystem::registerClip(kBlinkOn, [] { return buildIndicatorTick(true, kRate); });
    AudioEngineSystem::registerClip(kBlinkOff, [] { return buildIndicatorTick(false, kRate); });
    AudioEngineSystem::registerClip(kGear, buildGearClunk, lasting(kGearSeconds));
    AudioEngineSystem::registerClip(kStartEngine, buildStarter, lasting(kStarterSeconds));
    AudioEngineSystem::registerClip(kEndMission, buildJingle);
    // kDamage is only a prefix: the clips are registered with 0 and 1 appended, and the two seeds
    // make them differ.
    AudioEngineSystem::registerClip(std::string(kDamage) + "0", [] { return buildImpact(17); });
    AudioEngineSystem::registerClip(std::string(kDamage) + "1", [] { return buildImpact(19); });
}
