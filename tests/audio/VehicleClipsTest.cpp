// The synthesised truck sounds, judged as a player would hear them. Each clip is also written
// to /tmp/haulier-sounds for listening.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "platform/audio/WavFile.h"
#include "platform/audio/synth/Analysis.h"
#include "platform/audio/synth/VehicleClips.h"

using namespace engine;
using namespace engine::synth;

namespace {

// The file is named after the clip, so clips of equal name overwrite each other. The error_code
// overload keeps a failed directory from throwing, and the result of writeWav is ignored, so a
// folder that cannot be written does not fail a test.
void keepForListening(const AudioClip& clip) {
    std::error_code ec;
    std::filesystem::create_directories("/tmp/haulier-sounds", ec);
    writeWav("/tmp/haulier-sounds/" + clip.name() + ".wav", clip.toInt16());
}

// Loud enough to hear, never clipped.
void expectHealthyLevel(const ClipMeasurements& m, const std::string& name) {
    // Peaks are linear with 1.0 as full scale: 0.3 is about -10.5 dB and 0.95 about -0.4 dB.
    EXPECT_GE(m.peak, 0.3f) << name;
    EXPECT_LE(m.peak, 0.95f) << name;
    EXPECT_EQ(m.clippedSamples, 0u) << name;
}

// Level of the stretch between two times in seconds; at 44100 Hz, 0.5 to 1.0 covers samples 22050
// up to 44100. The end is cut to the clip's length, but `from` is not, so it must lie inside the
// clip or the unsigned length b - a wraps round.
float windowRmsDb(const AudioClip& clip, double from, double to) {
    const std::vector<float> mono = clip.monoFloat();
    const auto a = static_cast<std::size_t>(from * clip.sampleRate());
    const auto b = std::min(mono.size(), static_cast<std::size_t>(to * clip.sampleRate()));
    return rmsDb(std::span(mono).subspan(a, b - a));
}

}  // namespace

TEST(VehicleClips, EngineLoopsRumbleAtTheirFiringRate) {
    struct Case {
        float rpm;
        float load;
    };
    const Case cases[] = {{650.0f, 0.0f}, {850.0f, 0.0f}, {1300.0f, 0.5f}, {1900.0f, 0.8f}};
    for (const Case& c : cases) {
        const std::string name = "engine_" + std::to_string(static_cast<int>(c.rpm));
        const AudioClip clip = buildEngineLoop({.name = name, .rpm = c.rpm, .load = c.load, .seconds = 1.5f});
        keepForListening(clip);
        const ClipMeasurements m = measureClip(clip);
        expectHealthyLevel(m, name);
        EXPECT_GT(m.rmsDb, -24.0f) << name;
        const float firing = engineFiringHz(c.rpm, 6);
        // The expected value follows the rpm of each case, and the 3 % margin scales with it. A
        // loop that ignored its rpm could not satisfy all four rows.
        EXPECT_NEAR(m.fundamentalHz, firing, firing * 0.03f) << name << ": repeats at the firing rate";
        EXPECT_LT(m.tonality, 0.4f) << name << ": harmonics and noise, not a test tone";
        EXPECT_GT(m.centroidHz, 150.0f) << name;
        EXPECT_LT(m.centroidHz, 900.0f) << name << ": a low rumble";
        EXPECT_LE(m.seamJump, m.jumpP999) << name << ": loops without a click";
    }
}

TEST(VehicleClips, EngineLoopGetsBrighterUnderLoad) {
    const ClipMeasurements idle = measureClip(buildEngineLoop({.rpm = 1200.0f, .load = 0.0f, .seconds = 1.0f}));
    const ClipMeasurements pulling = measureClip(buildEngineLoop({.rpm = 1200.0f, .load = 1.0f, .seconds = 1.0f}));
    // Speed and length are equal in both clips, so load alone must raise the centroid by more than
    // a tenth: from 400 Hz it would have to pass 440.
    EXPECT_GT(pulling.centroidHz, idle.centroidHz * 1.1f);
    EXPECT_GT(pulling.rmsDb, idle.rmsDb);
}

TEST(VehicleClips, HornIsALowChordThatLoops) {
    const AudioClip horn = buildAirHorn();
    keepForListening(horn);
    const ClipMeasurements m = measureClip(horn);
    expectHealthyLevel(m, "horn");
    // The 20 % margin accepts 148 to 222 Hz.
    EXPECT_NEAR(m.dominantHz, 185.0f, 185.0f * 0.2f) << "the lowest trumpet leads";
    EXPECT_GT(m.centroidHz, 500.0f);
    EXPECT_LT(m.centroidHz, 2000.0f);
    EXPECT_LT(m.tonality, 0.3f) << "a chord, not one tone";
    EXPECT_LE(m.seamJump, m.jumpP999);
    EXPECT_LT(std::abs(horn.sample(0, 0)), 0.05f) << "starts without a click";
}

TEST(VehicleClips, BeeperBeepsThenRests) {
    const AudioClip beeper = buildReversingBeeper();
    keepForListening(beeper);
    const ClipMeasurements m = measureClip(beeper);
    expectHealthyLevel(m, "beeper");
    EXPECT_NEAR(m.dominantHz, 1120.0f, 20.0f);
    // The clip's length sets the rhythm when it repeats: a beep in the first half second, then
    // rest in the second.
    EXPECT_NEAR(m.seconds, 1.0, 1e-3);
    // Both windows keep 0.05 s away from the change at half a second, so the beep's fading edge
    // counts neither as tone nor as silence.
    EXPECT_GT(windowRmsDb(beeper, 0.05, 0.45), -15.0f);
    EXPECT_LT(windowRmsDb(beeper, 0.55, 1.0), -90.0f);
}

TEST(VehicleClips, IndicatorTicksAreShortClicksOnHigherThanOff) {
    const AudioClip on = buildIndicatorTick(true);
    const AudioClip off = buildIndicatorTick(false);
    keepForListening(on);
    keepForListening(off);
    const ClipMeasurements mOn = measureClip(on), mOff = measureClip(off);
    expectHealthyLevel(mOn, "tick on");
    expectHealthyLevel(mOff, "tick off");
    EXPECT_LT(mOn.seconds, 0.1);
    EXPECT_GT(mOn.centroidHz, mOff.centroidHz);
    // A drop of 20 dB is a tenth of the amplitude, here between the first 20 ms and the stretch
    // from 40 ms on. The tick must therefore last longer than 40 ms, while the check above keeps
    // it under 100 ms.
    EXPECT_GT(windowRmsDb(on, 0.0, 0.02), windowRmsDb(on, 0.04, 0.08) + 20.0f) << "the click dies away at once";
}

TEST(VehicleClips, AirBrakeHissIsBrightNoiseThatFades) {
    const AudioClip hiss = buildAirBrakeHiss();
    keepForListening(hiss);
    const ClipMeasurements m = measureClip(hiss);
    expectHealthyLevel(m, "air brake");
    EXPECT_GT(m.centroidHz, 3000.0f);
    EXPECT_LT(m.tonality, 0.1f);
    // A drop of 12 dB is about a quarter of the amplitude. The late window starts at 0.9 s, so the
    // hiss must be longer than that for the measurement to work.
    EXPECT_GT(windowRmsDb(hiss, 0.0, 0.3), windowRmsDb(hiss, 0.9, 1.2) + 12.0f);
}
