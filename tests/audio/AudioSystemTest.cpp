// The audio system's bookkeeping, on the null backend that records what a device would do.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Gives each test an AudioSystem that owns a NullAudioBackend, plus a plain pointer to that
// backend. Tests act through the system and then read from the backend what reached it.
class AudioSystemNull : public ::testing::Test {
protected:
    AudioSystemNull() {
        auto backend = std::make_unique<NullAudioBackend>();
        // Must be taken before the move, which leaves `backend` empty. It stays valid as long as
        // `audio` lives, because the system owns the backend.
        null = backend.get();
        audio = std::make_unique<AudioSystem>(std::move(backend));
    }

    // A silent clip of the given length at 1 kHz: only its length matters here.
    AudioClipHandle clipOf(double seconds) {
        // One sample per millisecond, so clipOf(0.2) makes 200 samples.
        return audio->addClip(
            AudioClip::fromFloat("c", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f)));
    }

    // Adds a new clip on each call and leaves the source unstarted, so a test chooses when to call
    // play().
    AudioSourceHandle sourceWith(double seconds, bool loop) {
        const AudioSourceHandle s = audio->createSource();
        audio->setClip(s, clipOf(seconds));
        audio->setLoop(s, loop);
        return s;
    }

    // Looks the voice up afresh on each call, so a test sees the backend's present record and not
    // an earlier copy.
    const NullAudioBackend::Voice& voice(AudioSourceHandle s) { return null->voice(audio->voiceOf(s)); }

    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace

TEST_F(AudioSystemNull, ClipsEndUnlessLoopedAndPitchSetsTheRate) {
    struct Case {
        bool loop;
        float pitch;
        double clipSeconds;
        double elapsed;
        bool playing;
        double position;
    };
    // Positions are in clip time: elapsed time multiplied by pitch, wrapped at the clip's length
    // when looping. A 1 s loop after 2.25 s stands at 0.25, and at half pitch 1 s of play reaches
    // 0.5. At double pitch the 1 s clip is over after 0.5 s, so at 0.6 it has ended and its
    // position reads 0.
    const Case cases[] = {
        {false, 1.0f, 1.0, 0.5, true, 0.5},  {false, 1.0f, 1.0, 1.1, false, 0.0},
        {false, 2.0f, 1.0, 0.6, false, 0.0}, {true, 1.0f, 1.0, 2.25, true, 0.25},
        {true, 0.5f, 1.0, 1.0, true, 0.5},
    };
    for (const Case& c : cases) {
        const AudioSourceHandle s = sourceWith(c.clipSeconds, c.loop);
        audio->setPitch(s, c.pitch);
        audio->play(s);
        // The time is split into 100 updates, so the position has to add up correctly over many
        // small steps; the tolerance below absorbs the rounding.
        for (int i = 0; i < 100; ++i) audio->update(c.elapsed / 100.0);
        EXPECT_EQ(audio->isPlaying(s), c.playing) << "loop " << c.loop << " pitch " << c.pitch << " t " << c.elapsed;
        EXPECT_NEAR(audio->playbackSeconds(s), c.position, 1e-6) << "loop " << c.loop << " pitch " << c.pitch;
        audio->destroySource(s);
    }
}

// Enters the pause with one source playing, one stopped, one that ran out and one never started.
// Only the first may come back, together with the source that is started during the pause.
TEST_F(AudioSystemNull, GlobalPauseResumesExactlyWhatPlayed) {
    const AudioSourceHandle looping = sourceWith(10.0, true);
    const AudioSourceHandle stopped = sourceWith(10.0, false);
    const AudioSourceHandle finished = sourceWith(0.1, false);
    const AudioSourceHandle never = sourceWith(10.0, false);
    audio->play(looping);
    audio->play(stopped);
    audio->stop(stopped);
    audio->play(finished);
    // Long enough for the 0.1 s clip to run out, and it puts the looping source at 0.5 s, the
    // position that must survive the pause.
    audio->update(0.5);

    audio->setPaused(true);
    EXPECT_EQ(voice(looping).state, VoiceState::Paused);
    for (int i = 0; i < 10; ++i) audio->update(0.1);  // time passes, paused sounds stand still
    EXPECT_NEAR(audio->playbackSeconds(looping), 0.5, 1e-6);

    const AudioSourceHandle startedDuringPause = sourceWith(10.0, false);
    audio->play(startedDuringPause);
    // Here the two views differ on purpose: the backend voice is not running, yet the source
    // reports that it is playing because its start is only held back.
    EXPECT_NE(voice(startedDuringPause).state, VoiceState::Playing) << "started while paused";
    EXPECT_TRUE(audio->isPlaying(startedDuringPause)) << "waiting for the pause to end";

    audio->setPaused(false);
    EXPECT_TRUE(audio->isPlaying(looping));
    EXPECT_NEAR(audio->playbackSeconds(looping), 0.5, 1e-6) << "resumed from where it was";
    EXPECT_FALSE(audio->isPlaying(stopped));
    EXPECT_FALSE(audio->isPlaying(finished));
    EXPECT_FALSE(audio->isPlaying(never));
    EXPECT_TRUE(audio->isPlaying(startedDuringPause));
    // The start counter also reveals a restart that was silenced again before isPlaying() was
    // asked.
    EXPECT_EQ(voice(stopped).timesStarted, 1) << "a stopped source was restarted";
}

// A source that was playing when the pause began would normally resume. The stop() in between has
// to cancel that, in the backend voice as well as in what the source reports.
TEST_F(AudioSystemNull, StopDuringPauseKeepsTheSourceStopped) {
    const AudioSourceHandle s = sourceWith(10.0, true);
    audio->play(s);
    audio->setPaused(true);
    audio->stop(s);
    audio->setPaused(false);
    EXPECT_FALSE(audio->isPlaying(s));
    EXPECT_EQ(voice(s).state, VoiceState::Stopped);
}

TEST_F(AudioSystemNull, VolumePitchAndMasterReachTheBackendClamped) {
    const AudioSourceHandle s = sourceWith(1.0, true);
    struct Case {
        float volumeIn, volumeOut, pitchIn, pitchOut;
    };
    // Volume is held to 0..1 and pitch to 0..8: 1.6 becomes 1, -0.2 becomes 0 and 50 becomes 8.
    // The first row lies inside both ranges and must pass through unchanged.
    const Case cases[] = {{0.7f, 0.7f, 1.3f, 1.3f}, {1.6f, 1.0f, -0.2f, 0.0f}, {-1.0f, 0.0f, 50.0f, 8.0f}};
    for (const Case& c : cases) {
        audio->setVolume(s, c.volumeIn);
        audio->setPitch(s, c.pitchIn);
        EXPECT_FLOAT_EQ(audio->volume(s), c.volumeOut);
        EXPECT_FLOAT_EQ(voice(s).gain, c.volumeOut);
        EXPECT_FLOAT_EQ(voice(s).pitch, c.pitchOut);
    }
    audio->setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(null->masterGain(), 0.25f);

    audio->setSpatial(s, true);
    audio->setPosition(s, {3.0f, 0.0f, -4.0f});
    EXPECT_TRUE(voice(s).placement.spatial);
    EXPECT_EQ(voice(s).placement.position, glm::vec3(3.0f, 0.0f, -4.0f));
    audio->setListener({{1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    EXPECT_EQ(null->listener().position, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(AudioSystemNull, OneShotsLayerOverTheSourceAndAreCapped) {
    const AudioSourceHandle s = sourceWith(5.0, true);
    audio->setVolume(s, 0.8f);
    const AudioClipHandle shot = clipOf(0.2);
    // The one-shot gets a voice of its own, so the source's voice stays in its initial state.
    // After 0.3 s the 0.2 s shot is over and the source no longer counts as playing.
    audio->playOneShot(s, shot, 0.5f);
    EXPECT_TRUE(audio->isPlaying(s)) << "a one-shot alone counts as playing";
    EXPECT_EQ(voice(s).state, VoiceState::Initial) << "the source's own clip was not started";
    audio->update(0.3);
    EXPECT_FALSE(audio->isPlaying(s));

    // Now the source's own clip and a one-shot run together, and a single stop() has to end both.
    audio->play(s);
    audio->playOneShot(s, shot, 0.5f);
    audio->stop(s);
    EXPECT_FALSE(audio->isPlaying(s)) << "stop() silences one-shots too";

    // No update() runs between the calls, so no shot can end and make room. Of the 100 requests,
    // at most 32 may add a live voice to those already there.
    const std::size_t before = null->liveVoiceCount();
    for (int i = 0; i < 100; ++i) audio->playOneShot(s, shot);
    EXPECT_LE(null->liveVoiceCount(), before + 32);
    EXPECT_TRUE(audio->isPlaying(s));
}

TEST_F(AudioSystemNull, StaleHandlesReadAsAbsent) {
    const AudioSourceHandle old = sourceWith(1.0, true);
    audio->destroySource(old);
    EXPECT_FALSE(audio->exists(old));
    // The freed slot is used again with the same index but a new generation, which is how an old
    // handle is told apart from the new source.
    const AudioSourceHandle reused = sourceWith(1.0, true);
    EXPECT_EQ(reused.index, old.index);
    EXPECT_NE(reused.generation, old.generation);

    audio->play(old);  // must not reach the new source in the same slot
    audio->setVolume(old, 0.1f);
    EXPECT_FALSE(audio->isPlaying(reused));
    // Still the default of 1, so the 0.1 sent through the old handle did not land on the source
    // that took its slot.
    EXPECT_FLOAT_EQ(audio->volume(reused), 1.0f);
    EXPECT_FALSE(audio->isPlaying(old));
    EXPECT_FALSE(audio->isPlaying(AudioSourceHandle{}));

    // Removing a clip stops what plays it and leaves the source without a clip.
    audio->play(reused);
    const AudioClipHandle clip = audio->clipOf(reused);
    audio->removeClip(clip);
    EXPECT_FALSE(audio->isPlaying(reused));
    EXPECT_EQ(audio->clip(clip), nullptr);
    EXPECT_FALSE(audio->clipOf(reused));
    // With its clip gone the source has nothing to start, so play() must leave it not playing.
    audio->play(reused);
    EXPECT_FALSE(audio->isPlaying(reused));
}

TEST_F(AudioSystemNull, EverythingIsGivenBackToTheBackend) {
    {
        auto backend = std::make_unique<NullAudioBackend>();
        NullAudioBackend* raw = backend.get();
        auto system = std::make_unique<AudioSystem>(std::move(backend));
        const AudioSourceHandle s = system->createSource();
        const AudioClipHandle c = system->addClip(AudioClip::fromFloat("c", 1000, 1, std::vector<float>(10)));
        system->playOneShot(s, c);
        // One voice belongs to the source from its creation and the other to the one-shot; the
        // single buffer holds the clip.
        EXPECT_EQ(raw->liveVoiceCount(), 2u);
        EXPECT_EQ(raw->liveBufferCount(), 1u);
        system->destroySource(s);
        system->removeClip(c);
        EXPECT_EQ(raw->liveVoiceCount(), 1u) << "the one-shot voice is kept for reuse";
        EXPECT_EQ(raw->liveBufferCount(), 0u);
    }
    EXPECT_STREQ(createAudioBackend(AudioOutput::Null)->name(), "null");
}

TEST(AudioOutput, DeviceRequestAlwaysGivesAWorkingBackend) {
    // With a sound card this is OpenAL; on a machine without one it is the logged silent fallback.
    Log::setPrintLevel(LogLevel::Off);
    // Printing is off only while the backend is opened, since a machine without a sound card logs
    // the fallback there. The level is put back straight afterwards because the log is shared by
    // the whole test program.
    AudioSystem audio(createAudioBackend(AudioOutput::Device));
    Log::setPrintLevel(LogLevel::Warning);
    const AudioSourceHandle s = audio.createSource();
    audio.setClip(s, audio.addClip(AudioClip::fromFloat("quiet", 8000, 1, std::vector<float>(80, 0.0f))));
    // Volume 0 and a silent clip keep the test inaudible on a machine with a real device.
    audio.setVolume(s, 0.0f);
    audio.play(s);
    audio.stop(s);
    EXPECT_FALSE(audio.isPlaying(s));
    EXPECT_TRUE(audio.exists(s));
}
