/*
 * Runs AudioSource components inside a stepped Engine and checks when their clips are built,
 * paused and ended. Each test creates an Engine, attaches an AudioEngineSystem, registers clip
 * builders by name, then makes a scene and an object to carry the source. Calls on the source are
 * made directly, while pausing, destruction and the passing of time are checked after the engine
 * has stepped. Builders that count their calls show whether samples were really synthesised.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

using namespace engine;

TEST(AudioSourceComponent, FollowsTheGlobalPauseAndEndsWithItsObject) {
    Engine engine;
    AudioEngineSystem sound(engine, AudioOutput::Null);
    AudioEngineSystem::registerClip("Test/Tone", [] {
        std::vector<float> samples(44100, 0.25f);
        return AudioClip::fromFloat("tone", 44100, 1, std::move(samples));
    });
    engine.world().createScene("Test", 0);
    GameObject* o = engine.world().createObject("Speaker");
    auto* source = o->addComponent<AudioSource>();
    source->setClip("Test/Tone");
    source->setLoop(true);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // The flag is set on the engine but read from the audio system, so frames are stepped in
    // between to carry it across.
    engine.setAudioPaused(true);
    engine.stepFrames(2);
    EXPECT_TRUE(sound.audio().paused());
    engine.setAudioPaused(false);
    engine.stepFrames(1);
    EXPECT_FALSE(sound.audio().paused());
    EXPECT_TRUE(source->isPlaying());
    // Taken as a baseline so the check asks only for one source fewer, whatever the total is.
    const std::size_t before = sound.audio().sourceCount();
    o->destroy();
    engine.stepFrames(1);
    EXPECT_EQ(sound.audio().sourceCount(), before - 1);
    EXPECT_FALSE(sound.clip("Test/Missing")) << "an unknown clip is an empty handle";
}

TEST(AudioSourceComponent, ASynthesisedClipWaitsForItsFirstPlayOnlyWhereNothingIsHeard) {
    struct Case { AudioOutput output; bool builtBeforePlay; };
    // With Null, setClip leaves the count at 0 and play raises it to 1. With Device, setClip
    // already makes it 1 and play must not build again.
    const Case cases[] = {{AudioOutput::Null, false}, {AudioOutput::Device, true}};
    for (const Case& c : cases) {
        Engine engine;
        AudioEngineSystem sound(engine, c.output);
        int builds = 0;
        // Each pass registers the same name with a builder that captures its own counter, so the
        // expected counts hold only if the newest registration is the one used.
        AudioEngineSystem::registerClip("Test/Counted", [&builds] {
            ++builds;
            return AudioClip::fromFloat("counted", 22050, 1, std::vector<float>(2205, 0.1f));
        });
        engine.world().createScene("Test", 0);
        auto* source = engine.world().createObject("Speaker")->addComponent<AudioSource>();
        source->setClip("Test/Counted");
        EXPECT_EQ(builds, c.builtBeforePlay ? 1 : 0) << int(c.output);
        source->play();
        EXPECT_EQ(builds, 1) << int(c.output);
        EXPECT_TRUE(source->clip()) << int(c.output);
    }
}

// With its length registered, a clip that plays where nothing is heard is never made: a silent
// stand-in lasts as long, so a one-shot still ends when the real one would.
TEST(AudioSourceComponent, AClipOfKnownLengthIsNeverMadeWhereNothingIsHeard) {
    struct Case { AudioOutput output; int builds; };
    const Case cases[] = {{AudioOutput::Null, 0}, {AudioOutput::Device, 1}};
    for (const Case& c : cases) {
        Engine engine;
        AudioEngineSystem sound(engine, c.output);
        int builds = 0;
        // The registered length agrees with the builder: 2205 frames at 22050 Hz is 0.1 s. That is
        // why the frame count below is the same whether or not the builder ran.
        AudioEngineSystem::registerClip(
            "Test/Lasting",
            [&builds] {
                ++builds;
                return AudioClip::fromFloat("lasting", 22050, 1, std::vector<float>(2205, 0.1f));
            },
            [] { return AudioEngineSystem::Length{22050, 1, 2205}; });
        engine.world().createScene("Test", 0);
        auto* source = engine.world().createObject("Speaker")->addComponent<AudioSource>();
        source->setClip("Test/Lasting");
        source->play();
        EXPECT_EQ(builds, c.builds) << int(c.output);
        const AudioClip* clip = sound.audio().clip(source->clip());
        ASSERT_TRUE(clip) << int(c.output);
        EXPECT_EQ(clip->frames(), 2205u) << int(c.output);
        if (c.output == AudioOutput::Null) {
            EXPECT_TRUE(source->isPlaying());
            engine.stepSeconds(0.05);  // of the clip's 0.1 s
            EXPECT_TRUE(source->isPlaying());
            // Brings the total to 0.15 s, past the 0.1 s end.
            engine.stepSeconds(0.1);
            EXPECT_FALSE(source->isPlaying());
        }
    }
}
