/*
 * Tests sound through the whole game in two ways. The first test runs the game in this process,
 * presses its buttons by scene path and checks the music, radio, volume sliders and pause state on
 * the live objects. The second starts the desktop program twice with the same seed and script, has
 * each run write its mix to a file, and requires equal output and equal samples. It then analyses
 * one recording for the engine's pitch, the horn and the radio song, at times that must agree with
 * the drive script.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/WholeGame.h"
#include "shared/RunSummary.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/synth/Analysis.h"
#include "platform/audio/synth/Biquad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sound/MenuSFX.h"
#include "sound/RadioController.h"
#include "sound/VXSoundManager.h"

using namespace engine;

namespace {

constexpr const char* kRadioButton = "/HUDS/Huds/GameHUD/Radio/ButtonRadio";

TEST(SoundE2E, GarageMusicStopsAtPlayAndTheRadioStepsThroughItsStations) {
    WholeGame g("sound");
    ASSERT_TRUE(g.game->start());
    g.seconds(2.5f);
    // A static source, so the music can still be checked after the garage has given way to the
    // drive.
    ASSERT_TRUE(MenuSFX::sfxsource);
    EXPECT_TRUE(MenuSFX::isPlaying);
    EXPECT_TRUE(MenuSFX::sfxsource->isPlaying()) << "the garage plays its music";
    ASSERT_TRUE(g.press(WholeGame::truckPath("montsubishitow")));
    g.seconds(0.5f);
    ASSERT_TRUE(g.press(WholeGame::kPlay));
    g.seconds(2.0f);
    EXPECT_FALSE(MenuSFX::isPlaying);
    EXPECT_FALSE(MenuSFX::sfxsource->isPlaying()) << "the music stops when the drive starts";

    auto* radio = g.engine().world().findObjectOfType<RadioController>();
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->textRadio->text(), "OFF RADIO") << "the radio starts switched off";
    EXPECT_FALSE(radio->_audioSource->isPlaying());
    const std::array<const char*, 6> labels = {"99,2 RADIO", "100,7 RADIO", "106,5 RADIO", "140,3 RADIO", "157,2 RADIO", "OFF RADIO"};
    const std::array<const char*, 6> stations = {"Classic", "Country", "Pop", "Rap", "Rock", "OFF"};
    // Six presses make one full round: five stations and then off, where nothing plays and the
    // volume is not checked.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        ASSERT_TRUE(g.press(kRadioButton));
        g.seconds(0.1f);
        EXPECT_EQ(radio->textRadio->text(), labels[i]);
        EXPECT_EQ(radio->_audioSource->isPlaying(), i < 5) << "a song plays on every station";
        if (i < 5) {
            EXPECT_NEAR(radio->_audioSource->volume(), 0.7f, 1e-6f);
        }
        const nlohmann::json line = shared::RunSummary::collect(g.engine(), 0);
        EXPECT_EQ(line["radio_station"], stations[i]);
    }

    // The options panel's sliders set the music and effects volume and keep them.
    ASSERT_TRUE(g.press(kRadioButton));
    GameObject* huds = g.engine().world().find("/HUDS/Huds");
    ASSERT_TRUE(huds);
    Transform* musicRow = huds->transform().find("MenuOptions/Rows/MusicVolume/Slider");
    Transform* effectsRow = huds->transform().find("MenuOptions/Rows/EffectsVolume/Slider");
    ASSERT_TRUE(musicRow && effectsRow) << "the options panel has the two volume rows";
    auto* music = musicRow->gameObject().getComponent<Slider>();
    auto* effects = effectsRow->gameObject().getComponent<Slider>();
    ASSERT_TRUE(music && effects);
    // The slider starts at full, so the 0.7 measured on the stations is the radio's own level.
    EXPECT_FLOAT_EQ(music->value(), 1.0f);
    music->setValue(0.5f);
    effects->setValue(0.0f);
    g.seconds(0.1f);
    // The radio's 0.7 times the slider's 0.5. The press before the sliders had taken the radio
    // from off to its first station again.
    EXPECT_NEAR(radio->_audioSource->volume(), 0.35f, 1e-6f);
    // The fallback of 1.0 differs from the expected 0.5, so a setting that was never stored fails
    // here.
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("MUSIC_VOLUME", 1.0f), 0.5f);
    auto* manager = g.engine().world().findObjectOfType<VXSoundManager>();
    ASSERT_TRUE(manager);
    for (const auto& loop : manager->engineExt) EXPECT_FLOAT_EQ(loop->volume(), 0.0f) << "effects at zero silence the engine";

    const nlohmann::json line = shared::RunSummary::collect(g.engine(), 0);
    EXPECT_TRUE(line["engine_rpm"].is_number());
    EXPECT_TRUE(line["gear"].is_number());
    // The engine loops are at volume zero and are not counted, which leaves the radio's one voice.
    EXPECT_EQ(line["voices_playing"].get<int>(), 1) << "only the radio is heard";

    // The pause button pauses the game and its sound.
    ASSERT_TRUE(g.press("/HUDS/Huds/GameHUD/PauseButton"));
    g.seconds(0.1f);
    EXPECT_TRUE(AudioEngineSystem::current()->audio().paused());
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// One run of the desktop program: its open pipe, what it printed and its exit code, which stays -1
// until finish has run.
struct GameRun {
    std::FILE* pipe = nullptr;
    std::string out;
    int status = -1;
};

// Reads to the end of the output before closing, because a child blocked on a full pipe would
// never exit. A line longer than the buffer arrives in pieces that join up again in the string.
void finish(GameRun& r) {
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), r.pipe)) r.out += buf.data();
    r.status = WEXITSTATUS(pclose(r.pipe));
}

// The heard pitch, one value every 50 ms over [from, to) seconds.
std::vector<float> pitchTrack(const std::vector<float>& s, int rate, double from, double to) {
    std::vector<float> out;
    // Windows of 0.1 s taken every 0.05 s overlap by half. From 5.1 to 7.5 s that gives about 47
    // values; a recording that ends early gives fewer.
    const auto window = static_cast<std::size_t>(0.1 * rate);
    for (double t = from; t + 0.1 <= to; t += 0.05) {
        const auto at = static_cast<std::size_t>(t * rate);
        if (at + window > s.size()) break;
        out.push_back(synth::fundamentalFrequency(std::span(s).subspan(at, window), rate, 20.0f, 70.0f));
    }
    return out;
}

float bandDb(const std::vector<float>& s, int rate, double from, double to, double hz) {
    // The filter starts from rest at the beginning of the span, so sound before it has no
    // influence on the level.
    auto filter = synth::Biquad::bandpass(hz, 12.0, rate);
    std::vector<float> out;
    for (auto i = static_cast<std::size_t>(from * rate); i < static_cast<std::size_t>(to * rate) && i < s.size(); ++i)
        out.push_back(filter.process(s[i]));
    return synth::rmsDb(out);
}

// Best normalised correlation of 0.5 s of `song` from its start against the recording from `at`,
// within `slack` samples either way.
float likeness(const std::vector<float>& recording, const std::vector<float>& song, std::size_t at, std::size_t slack) {
    // 11025 samples. The two signals are compared sample by sample, so both must be at 22050 Hz
    // for this to be half a second.
    const std::size_t n = static_cast<std::size_t>(0.5 * 22050);
    // The order of the test matters for unsigned sizes: at must be at least slack before slack is
    // subtracted from it. A span that does not fit counts as no likeness.
    if (song.size() < n || at < slack || at + slack + n > recording.size()) return 0.0f;
    double songEnergy = 0.0;
    for (std::size_t i = 0; i < n; ++i) songEnergy += static_cast<double>(song[i]) * song[i];
    float best = 0.0f;
    for (std::size_t start = at - slack; start <= at + slack; ++start) {
        double dot = 0.0, energy = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            dot += static_cast<double>(song[i]) * recording[start + i];
            energy += static_cast<double>(recording[start + i]) * recording[start + i];
        }
        // Dividing by both energies makes the result independent of volume: 1 is the same waveform
        // at any level, and unrelated sound stays near 0. The small constant avoids a division by
        // zero in silence.
        best = std::max(best, static_cast<float>(dot / std::sqrt(songEnergy * energy + 1e-12)));
    }
    return best;
}

// Takes a copy, so sorting leaves the caller's values in time order. An even count gives the upper
// of the middle two: 1, 2, 3, 4 gives 3.
float median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0f : v[v.size() / 2];
}

TEST(SoundE2E, AudioOutRecordsTheDriveTheSameEveryTime) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("haulier-audio-out-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const std::string script = std::string(HAULIER_SOURCE_DIR) + "/tests/sound/engine-drive.script";
    GameRun runs[2];
    // Both programs are started before either is waited for, so they run side by side. Each has
    // its own directory for preferences and recording, so neither can change what the other reads.
    for (int i = 0; i < 2; ++i) {
        const fs::path d = dir / (i == 0 ? "a" : "b");
        const std::string cmd = std::string(HAULIER_DESKTOP_EXE) + " --headless --seed 3 --script " + script +
                                " --prefs-dir " + d.string() + " --audio-out " + (d / "drive.wav").string() + " 2>/dev/null";
        runs[i].pipe = popen(cmd.c_str(), "r");
        ASSERT_TRUE(runs[i].pipe);
    }
    for (GameRun& r : runs) finish(r);
    ASSERT_EQ(runs[0].status, 0);
    ASSERT_EQ(runs[1].status, 0);
    EXPECT_EQ(runs[0].out, runs[1].out);
    const auto wav = readWav((dir / "a" / "drive.wav").string());
    ASSERT_TRUE(wav);
    const auto again = readWav((dir / "b" / "drive.wav").string());
    ASSERT_TRUE(again);
    EXPECT_TRUE(wav->int16Samples() == again->int16Samples()) << "the same seed and script give the same sound";
    EXPECT_EQ(wav->format(), SampleFormat::Int16);
    EXPECT_NEAR(wav->durationSeconds(), 10.0, 0.05);

    const int rate = wav->sampleRate();
    const std::vector<float> s = wav->monoFloat();
    std::size_t clipped = 0;
    for (float x : s) clipped += std::abs(x) >= 0.999f ? 1 : 0;
    EXPECT_EQ(clipped, 0u) << "the mix stays inside full scale";

    // Idle before the throttle; then full throttle for 2.5 s: the pitch climbs in each gear and
    // falls back at every upshift.
    const float idle = median(pitchTrack(s, rate, 3.8, 4.9));
    std::vector<float> driving = pitchTrack(s, rate, 5.1, 7.5);
    // A firing-rate estimate may land an octave low; the truck does not halve its speed in 50 ms.
    const float typical = median(driving);
    // With a typical pitch of 40 Hz, a reading of 21 is below 28 and becomes 42. This must come
    // before the drops are counted, or each octave error would look like an upshift.
    for (float& f : driving)
        if (f < typical * 0.7f) f *= 2.0f;
    const float top = *std::max_element(driving.begin(), driving.end());
    int drops = 0;
    // A fall of more than 5 percent from one value to the next counts as a gear change; smaller
    // wobbles of the estimate do not.
    for (std::size_t i = 1; i < driving.size(); ++i) drops += driving[i] < driving[i - 1] * 0.95f ? 1 : 0;
    EXPECT_GT(idle, 15.0f);
    EXPECT_GT(top, idle * 1.3f);
    EXPECT_GE(drops, 2) << "upshifts";

    // The horn, held from 8 to 8.8 s, and the radio from 9 s.
    const float beforeHorn = bandDb(s, rate, 7.6, 7.95, 932.0);
    // Starts 0.1 s after the horn does and ends 0.1 s before it stops, which keeps its edges out
    // of the level.
    const float horn = bandDb(s, rate, 8.1, 8.7, 932.0);
    const float afterHorn = bandDb(s, rate, 8.9, 8.99, 932.0);
    EXPECT_GT(horn, beforeHorn + 10.0f);
    EXPECT_GT(horn, afterHorn + 10.0f);
    // The radio's song is in the mix from the press on: the recording follows one of the station's
    // songs, engine and all.
    float best = 0.0f;
    for (int n = 0; n < 4; ++n) {
        const auto song = readWav(std::string(HAULIER_BIN_DIR) + "/assets/Radio/Playlists/Classic/" + std::to_string(n) + ".wav");
        ASSERT_TRUE(song);
        // The press and the song's first sample in the mix need not coincide, so the match may lie
        // 800 samples either way, about 36 ms at 22050 Hz.
        best = std::max(best, likeness(s, song->monoFloat(), static_cast<std::size_t>(9.0 * rate), 800));
    }
    EXPECT_GT(best, 0.5f) << "the first radio press plays a Classic song";
    // After a failure the recordings stay on disk for inspection.
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
