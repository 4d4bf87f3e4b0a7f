// Renders through OpenAL's loopback device: what would come out of the speakers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/synth/Analysis.h"

using namespace engine;

namespace {

// The clips, the loopback device and the analysis share this rate, so seconds turn into sample
// counts the same way throughout.
constexpr int kRate = 48000;

// A peak of 0.5 gives an RMS of about -9 dB relative to 1.0, well above the -20 dB the tests ask
// for. The frequencies and lengths used here hold whole numbers of cycles, such as 440 in one
// second, so a loop joins without a jump.
AudioClip sineClip(double hz, double seconds = 1.0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    return AudioClip::fromFloat("sine", kRate, 1, std::move(s));
}

class LoopbackRender : public ::testing::Test {
protected:
    // The setup is here and not in a constructor because ASSERT_NE returns from the function,
    // which GoogleTest allows only in void functions. If it fails, the test body is skipped and
    // `audio` is never used while null.
    void SetUp() override {
        auto device = OpenALAudioBackend::openLoopback(kRate, 1);
        ASSERT_NE(device, nullptr) << "OpenAL Soft loopback is required for these tests";
        loopback = device.get();
        audio = std::make_unique<AudioSystem>(std::move(device));
    }

    // The loopback device mixes only when asked, so each call also moves playback on by that many
    // seconds. Calls whose result is dropped skip over a stretch that should not be measured.
    std::vector<float> render(double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
        loopback->render(out.data(), static_cast<int>(out.size()));
        return out;
    }

    AudioSourceHandle loopingSine(double hz) {
        const AudioSourceHandle source = audio->createSource();
        audio->setClip(source, audio->addClip(sineClip(hz)));
        audio->setLoop(source, true);
        return source;
    }

    OpenALAudioBackend* loopback = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

constexpr float kSilentDb = -80.0f;

}  // namespace

TEST_F(LoopbackRender, PitchScalesTheHeardFrequency) {
    struct Case {
        float pitch;
        float expectedHz;
    };
    // Each expected value is 440 Hz times the pitch, and the 0.5 % tolerance allows 2.2 Hz either
    // way at 440.
    const Case cases[] = {{0.5f, 220.0f}, {1.0f, 440.0f}, {2.0f, 880.0f}};
    const AudioSourceHandle source = loopingSine(440.0);
    for (const Case& c : cases) {
        audio->setPitch(source, c.pitch);
        audio->play(source);
        render(0.02);  // past the start
        const std::vector<float> out = render(0.5);
        EXPECT_NEAR(synth::zeroCrossingFrequency(out, kRate), c.expectedHz, c.expectedHz * 0.005f)
            << "pitch " << c.pitch;
        EXPECT_GT(synth::rmsDb(out), -20.0f) << "pitch " << c.pitch;
    }
}

TEST_F(LoopbackRender, SilentWhileGloballyPausedAndAfterStop) {
    const AudioSourceHandle source = loopingSine(440.0);
    audio->play(source);
    EXPECT_GT(synth::rmsDb(render(0.1)), -20.0f);

    audio->setPaused(true);
    render(0.01);  // the mixer may fade out over a few milliseconds
    EXPECT_LT(synth::rmsDb(render(0.2)), kSilentDb) << "heard while paused";

    audio->setPaused(false);
    render(0.01);
    const std::vector<float> resumed = render(0.2);
    EXPECT_GT(synth::rmsDb(resumed), -20.0f) << "not resumed";
    // The level alone would accept any sound; the frequency shows that the same 440 Hz tone came
    // back.
    EXPECT_NEAR(synth::zeroCrossingFrequency(resumed, kRate), 440.0f, 2.0f);

    audio->stop(source);
    render(0.01);
    EXPECT_LT(synth::rmsDb(render(0.2)), kSilentDb) << "heard after stop";
}

TEST_F(LoopbackRender, ResumeBringsBackOnlyWhatWasPlaying) {
    const AudioSourceHandle low = loopingSine(300.0);
    const AudioSourceHandle high = loopingSine(1000.0);
    audio->play(low);
    audio->play(high);
    audio->stop(high);  // stopped before the pause: must stay stopped
    audio->setPaused(true);
    render(0.05);
    audio->setPaused(false);
    render(0.01);
    // A returning 1 kHz tone would add zero crossings and push the measured frequency away from
    // 300 Hz.
    const std::vector<float> out = render(0.3);
    EXPECT_NEAR(synth::zeroCrossingFrequency(out, kRate), 300.0f, 1.5f) << "the stopped 1 kHz source came back";
}

TEST_F(LoopbackRender, MasterVolumeAndOneShots) {
    const AudioSourceHandle source = loopingSine(440.0);
    audio->play(source);
    render(0.02);
    const float full = synth::rmsDb(render(0.2));
    audio->setMasterVolume(0.5f);
    render(0.02);
    // Halving the gain changes the level by 20 * log10(0.5), about -6.02 dB. Comparing with the
    // measured full level keeps the check independent of the device's own gain.
    EXPECT_NEAR(synth::rmsDb(render(0.2)), full - 6.02f, 0.5f);
    audio->stop(source);
    audio->setMasterVolume(1.0f);

    // A 0.1 s one-shot sounds, then ends on its own.
    const AudioClipHandle blip = audio->addClip(sineClip(660.0, 0.1));
    audio->playOneShot(source, blip, 1.0f);
    // Stays inside the 0.1 s shot so that only its tone is measured. The next 0.05 s carries the
    // device to 0.13 s, past its end.
    const std::vector<float> during = render(0.08);
    EXPECT_NEAR(synth::zeroCrossingFrequency(during, kRate), 660.0f, 5.0f);
    render(0.05);
    // Tells the system about the same 0.13 s that was rendered, so its bookkeeping catches up with
    // the device.
    audio->update(0.13);
    EXPECT_FALSE(audio->isPlaying(source));
    EXPECT_LT(synth::rmsDb(render(0.1)), kSilentDb);
}
