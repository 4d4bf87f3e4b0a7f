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
    engine.setAudioPaused(true);
    engine.stepFrames(2);
    EXPECT_TRUE(sound.audio().paused());
    engine.setAudioPaused(false);
    engine.stepFrames(1);
    EXPECT_FALSE(sound.audio().paused());
    EXPECT_TRUE(source->isPlaying());
    const std::size_t before = sound.audio().sourceCount();
    o->destroy();
    engine.stepFrames(1);
    EXPECT_EQ(sound.audio().sourceCount(), before - 1);
    EXPECT_FALSE(sound.clip("Test/Missing")) << "an unknown clip is an empty handle";
}

TEST(AudioSourceComponent, ASynthesisedClipWaitsForItsFirstPlayOnlyWhereNothingIsHeard) {
    struct Case { AudioOutput output; bool builtBeforePlay; };
    const Case cases[] = {{AudioOutput::Null, false}, {AudioOutput::Device, true}};
    for (const Case& c : cases) {
        Engine engine;
        AudioEngineSystem sound(engine, c.output);
        int builds = 0;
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
