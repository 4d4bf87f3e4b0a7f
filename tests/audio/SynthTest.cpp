/*
 * Checks the synthesis building blocks by measuring the signals they produce. Oscillators, filters
 * and the envelope are held against tables of expected figures, noise and whole clips against a
 * second run with the same seed, and looped filtering against the clip's own sample steps. A last
 * test sends clips through WAV files and feeds the reader bad ones. The tests do not depend on
 * each other; only the WAV test touches the disk and the shared log, and it cleans up both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/audio/synth/Analysis.h"
#include "platform/audio/synth/Biquad.h"
#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/Noise.h"
#include "platform/audio/synth/Oscillator.h"
#include "platform/audio/synth/Signal.h"
#include "platform/audio/synth/VehicleClips.h"
#include "platform/core/Log.h"

using namespace engine;
using namespace engine::synth;

namespace {

constexpr int kRate = 44100;

// The oscillator is taken by value, so the caller's copy does not advance.
Signal run(Oscillator osc, double seconds) {
    Signal s(framesFor(seconds, kRate));
    for (float& x : s) x = osc.next();
    return s;
}

}  // namespace

TEST(Synth, OscillatorsPlayTheirFrequencyWithinRange) {
    const Waveform waves[] = {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle};
    const double frequencies[] = {55.0, 440.0, 3000.0};
    for (Waveform w : waves) {
        for (double hz : frequencies) {
            const Signal s = run(Oscillator(w, hz, kRate), 0.5);
            // The 1 % tolerance scales with the note: 0.55 Hz at 55 Hz, 30 Hz at 3000 Hz. The
            // search band of 20 to 10000 Hz contains all three frequencies.
            EXPECT_NEAR(dominantFrequency(s, kRate, 20.0f, 10000.0f), hz, hz * 0.01)
                << "waveform " << static_cast<int>(w) << " at " << hz;
            // The bound lies above 1.0, so a waveform may overshoot full level by up to 0.3.
            EXPECT_LE(peakOf(s), 1.3f) << "waveform " << static_cast<int>(w) << " at " << hz;
        }
    }
}

TEST(Synth, FiltersPassAndStopWhereTheySay) {
    struct Case {
        const char* name;
        Biquad filter;
        double hz;
        float minDb, maxDb;  // gain at hz
    };
    // The gain limits are in dB relative to the unfiltered sine, so 0 means unchanged and the +6
    // dB peak has to land between 5.5 and 6.5.
    const Case cases[] = {
        {"lowpass 500 passes 100", Biquad::lowpass(500, 0.707, kRate), 100, -1.0f, 0.5f},
        {"lowpass 500 stops 8k", Biquad::lowpass(500, 0.707, kRate), 8000, -100.0f, -40.0f},
        {"highpass 1k stops 100", Biquad::highpass(1000, 0.707, kRate), 100, -100.0f, -35.0f},
        {"bandpass 1k peaks at 1k", Biquad::bandpass(1000, 2.0, kRate), 1000, -0.5f, 0.5f},
        {"bandpass 1k cuts 4k", Biquad::bandpass(1000, 2.0, kRate), 4000, -100.0f, -10.0f},
        {"peak +6 at 200", Biquad::peak(200, 1.0, 6.0, kRate), 200, 5.5f, 6.5f},
    };
    for (const Case& c : cases) {
        Signal s = run(Oscillator(Waveform::Sine, c.hz, kRate), 0.5);
        // Only the second half is measured, before and after, so the filter's start-up transient
        // does not count. The level must be read first because filterOnce changes `s` in place.
        const float before = rmsDb(std::span(s).subspan(s.size() / 2));
        filterOnce(s, c.filter);
        const float gain = rmsDb(std::span(s).subspan(s.size() / 2)) - before;
        EXPECT_GE(gain, c.minDb) << c.name;
        EXPECT_LE(gain, c.maxDb) << c.name;
    }
}

TEST(Synth, AdsrShape) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. At t 0.2 the decay is halfway
    // from 1 to 0.5, giving 0.75. With the gate closing at 1.0, t 1.2 is halfway through the
    // release, giving 0.25, and from 1.4 on the level is 0.
    const Adsr e{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        double t, gate;
        float level;
    };
    const Case cases[] = {{0.0, 1.0, 0.0f},  {0.05, 1.0, 0.5f}, {0.1, 1.0, 1.0f},   {0.2, 1.0, 0.75f},
                          {0.5, 1.0, 0.5f},  {1.2, 1.0, 0.25f}, {1.4, 1.0, 0.0f},   {2.0, 1.0, 0.0f},
                          {0.15, 0.05, 0.375f}};  // released mid-attack at 0.5: a quarter of the way down
    for (const Case& c : cases)
        EXPECT_NEAR(adsrLevel(e, c.t, c.gate), c.level, 1e-5) << "t " << c.t << " gate " << c.gate;
}

TEST(Synth, NoiseAndClipsAreDeterministicPerSeed) {
    Noise a(42), b(42), c(43);
    double sum = 0.0;
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.white();
        // ASSERT stops at the first mismatch, where EXPECT could report thousands. The comparison
        // is exact because equal seeds must give identical samples.
        ASSERT_EQ(x, b.white());
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        // Collected over the whole run, since two different seeds may still agree on a single
        // sample.
        differs |= x != c.white();
        sum += x;
    }
    EXPECT_TRUE(differs);
    // For 10000 independent samples within -1..1 the mean's standard error is at most 0.01, so
    // 0.03 leaves room. The seed is fixed, so the result does not vary from run to run.
    EXPECT_NEAR(sum / 10000.0, 0.0, 0.03);

    const EngineLoopSettings engine{.rpm = 900.0f, .seconds = 0.5f, .seed = 9};
    EngineLoopSettings other = engine;
    // Only the seed differs between the two settings, so the unequal samples below can come from
    // nothing else.
    other.seed = 10;
    EXPECT_EQ(buildEngineLoop(engine).floatSamples(), buildEngineLoop(engine).floatSamples());
    EXPECT_NE(buildEngineLoop(engine).floatSamples(), buildEngineLoop(other).floatSamples());
    EXPECT_EQ(buildAirHorn().floatSamples(), buildAirHorn().floatSamples());
    EXPECT_EQ(buildAirBrakeHiss().floatSamples(), buildAirBrakeHiss().floatSamples());
}

TEST(Synth, LoopedFilteringLeavesNoSeam) {
    // Noise filtered once has a start-up transient; filtered as a loop it joins end to start.
    Noise noise(1);
    Signal loop(4410);
    for (float& x : loop) x = noise.white();
    filterLooped(loop, Biquad::lowpass(200, 0.7, kRate));
    AudioClip clip = toClip("loop", kRate, loop);
    const ClipMeasurements m = measureClip(clip);
    // The limit is taken from the same clip, so it grows and shrinks with the signal where a fixed
    // number would not.
    EXPECT_LE(m.seamJump, m.jumpP999);
}

TEST(Synth, WavRoundTripAndBadFiles) {
    const std::string path = ::testing::TempDir() + "haulier_roundtrip.wav";
    const AudioClip stereo = toStereoClip("s", 22050, Signal{0.0f, 0.5f, -0.5f}, Signal{1.0f, -1.0f, 0.25f});
    // Runs once with float samples and once with 16-bit ones. The 16-bit clip is rounded before it
    // is written and compared with itself, so the file must add no further loss and exact equality
    // is fair.
    for (const AudioClip& clip : {stereo, stereo.toInt16()}) {
        ASSERT_TRUE(writeWav(path, clip));
        const std::optional<AudioClip> back = readWav(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->format(), clip.format());
        EXPECT_EQ(back->channels(), 2);
        EXPECT_EQ(back->sampleRate(), 22050);
        EXPECT_EQ(back->interleavedFloat(), clip.interleavedFloat());
    }

    // Emptied so that the error count below starts at zero. Turning printing off hides the
    // expected messages, but they are still recorded.
    Log::clear();
    Log::setPrintLevel(LogLevel::Off);
    {
        // The inner block closes the stream, which flushes the bytes before readWav opens the same
        // path.
        std::ofstream truncated(path, std::ios::binary | std::ios::trunc);
        truncated << "RIFF\x10\0\0\0WAVEfmt \xff\xff\0\0";
    }
    EXPECT_FALSE(readWav(path).has_value());
    EXPECT_FALSE(readWav(path + ".missing").has_value());
    // Each of the two failed reads must log exactly one error.
    EXPECT_EQ(Log::errorCount(), 2u);
    EXPECT_TRUE(Log::contains(path));
    Log::clear();
    Log::setPrintLevel(LogLevel::Warning);
    std::remove(path.c_str());
}
