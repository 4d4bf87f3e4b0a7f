/*
 * Listens to what the truck's sounds become in the final mix, and checks the clips they are made
 * from. The loopback tests drive the shared sound scene for a number of frames, take the last part
 * of the rendered samples and measure pitch or the level in a narrow band. They need a recording
 * device and are skipped without one. The clip tests need no rendering: they examine the built
 * samples and the engine settings directly.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "SoundSceneFixture.h"
#include "platform/audio/synth/Analysis.h"
#include "platform/audio/synth/Biquad.h"
#include "sound/TruckSoundClips.h"
#include "truck/VXHudButtons.h"

using namespace engine;

namespace {

constexpr int kRate = kLoopbackSampleRate;

// Searches from 20 to 200 Hz only, so higher sounds in the mix cannot be returned as the engine's
// pitch.
float f0(const std::vector<float>& s) { return synth::fundamentalFrequency(s, kRate, 20.0f, 200.0f); }

// Level in a narrow band: how loud one sound is inside the mix.
float bandDb(std::vector<float> s, double hz) {
    auto filter = synth::Biquad::bandpass(hz, 6.0, kRate);
    for (float& x : s) x = filter.process(x);
    return synth::rmsDb(s);
}

class TruckSoundLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies may rely on
        // recorded samples.
        if (!scene.recording()) GTEST_SKIP() << "no OpenAL loopback device";
    }
    SoundScene scene{AudioOutput::Loopback};
};

TEST_F(TruckSoundLoopback, EnginePitchFollowsTheEngineSpeedAndDropsAtAnUpshift) {
    VXSoundManager& m = *scene.manager;
    scene.drive(60, 0.0f);
    // Only the second half of the first second is measured, which leaves the start of the loops
    // out.
    const float idle = f0(scene.last(0.5));
    // Full throttle up to just before the first upshift (700 -> 1800 at 24 a frame).
    scene.drive(44, 1.0f);
    // 44 frames at 24 reach 700 + 1056 = 1756, still short of the shift point.
    ASSERT_EQ(m.gearAtual, 1);
    const float high = f0(scene.last(0.3));
    scene.drive(20, 1.0f);
    ASSERT_EQ(m.gearAtual, 2);
    // Frame 46 passes 1800 and shifts, leaving 18 of these 20 frames in second gear. The last 0.25
    // s is 15 frames, so it holds only sound from after the shift.
    const float shifted = f0(scene.last(0.25));
    const float loopHz = synth::engineFiringHz(truckEngineSettings("peperbelt386").rpm, truckEngineSettings("peperbelt386").cylinders);
    // Heard pitch: the loop's firing rate times 0.6 + 0.4 x rpm / max (+ the truck's offset).
    EXPECT_NEAR(high, loopHz * (m.pitchPorCaminhao + 0.6f + 0.4f * 1700.0f / 2400.0f), 3.0f);
    EXPECT_GT(high, idle * 1.3f) << "idle " << idle << " Hz, full throttle " << high << " Hz";
    EXPECT_LT(shifted, high * 0.95f) << "before the shift " << high << " Hz, after " << shifted << " Hz";
}

TEST_F(TruckSoundLoopback, HornOnlyWhileHeldAndBeeperOnlyInReverse) {
    auto* horn = scene.engine.world().createObject("HUD")->addComponent<VXHudHorn>();
    scene.drive(90, 0.0f);  // the idle loop has faded in fully
    const float hornBefore = bandDb(scene.last(0.3), 932.0);
    const float beepBefore = bandDb(scene.last(0.3), 1120.0);
    horn->hornPressed(true);
    scene.drive(30, 0.0f);
    // The last 18 of the 30 frames, so the first 0.2 s after the press is left out. The release is
    // measured in the same way.
    const float hornHeld = bandDb(scene.last(0.3), 932.0);
    horn->hornPressed(false);
    scene.drive(30, 0.0f);
    const float hornReleased = bandDb(scene.last(0.3), 932.0);
    EXPECT_GT(hornHeld, hornBefore + 10.0f);
    EXPECT_LT(hornReleased, hornHeld - 10.0f);

    scene.drive(60, -1.0f, 0.0f, 1.0f);
    const float reversing = bandDb(scene.last(1.0), 1120.0);
    scene.drive(60, 1.0f);
    // Leaves out the first 0.2 s, in which the beeper may still be dying away.
    const float forward = bandDb(scene.last(0.8), 1120.0);
    EXPECT_GT(reversing, beepBefore + 10.0f);
    EXPECT_LT(forward, reversing - 10.0f);
}

TEST(TruckSoundClips, LoopsHaveNoSeamClickAndEveryClipStaysInRange) {
    Engine engine;
    AudioEngineSystem audio(engine, AudioOutput::Null);
    // No sound scene is built here to register content, so the clips must be registered before
    // they are looked up.
    registerTruckSoundClips();
    using namespace sound::truck_clips;
    struct Case {
        std::string path;
        bool loops;
    };
    const std::vector<Case> cases = {
        {kEngineIdle, true}, {kEngineIdleInterior, true}, {truckEngineClips("montsubishitow").exterior, true},
        {truckEngineClips("keewoodw900").interior, true}, {kHorn, true}, {kReverse, true}, {kGear, false},
        {kStartEngine, false}, {kEndMission, false}, {std::string(kDamage) + "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The samples the builder made (the null output plays a silent stand-in of the same length).
        const AudioClip* clip = AudioEngineSystem::builtClip(c.path);
        ASSERT_TRUE(clip && !clip->empty());
        // Where a length is declared for the path, it must match the built samples, and the clip
        // that the null output plays must have that length too.
        if (const auto length = AudioEngineSystem::clipLength(c.path)) {
            EXPECT_EQ(length->frames, clip->frames());
            EXPECT_EQ(length->sampleRate, clip->sampleRate());
            EXPECT_EQ(length->channels, clip->channels());
            const AudioClip* played = audio.audio().clip(audio.clip(c.path));
            ASSERT_TRUE(played);
            EXPECT_EQ(played->frames(), clip->frames());
        }
        const synth::ClipMeasurements m = synth::measureClip(*clip);
        EXPECT_LE(m.peak, 1.0f);
        EXPECT_EQ(m.clippedSamples, 0u);
        if (c.loops) {
            // The step from the last sample to the first may be at most 1.5 times the clip's own
            // large steps. If those are 0.02 the limit is 0.03; the floor of 0.001 keeps a very
            // smooth clip from getting a limit near zero.
            EXPECT_LE(m.seamJump, std::max(m.jumpP999, 1e-3f) * 1.5f) << "a click where the loop comes round";
        }
    }
}

TEST(TruckSoundClips, AVanAndAHeavyTractorDoNotSoundAlike) {
    const auto van = truckEngineSettings("montsubishitow");
    const auto heavy = truckEngineSettings("keewoodw900");
    const float vanHz = synth::engineFiringHz(van.rpm, van.cylinders);
    const float heavyHz = synth::engineFiringHz(heavy.rpm, heavy.cylinders);
    EXPECT_LT(van.cylinders, heavy.cylinders);
    // The difference is taken relative to the heavy engine, so 0.1 means a tenth of its firing
    // rate.
    EXPECT_GT(std::abs(vanHz - heavyHz) / heavyHz, 0.1f) << vanHz << " Hz vs " << heavyHz << " Hz";
}

}  // namespace
