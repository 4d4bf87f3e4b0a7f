/*
 * Measures the composed music files by signal analysis instead of comparing them with stored
 * audio. Each radio song is read from the built assets, checked for length, clipping and loudness,
 * and then a twelve-second excerpt gives its tempo and its octave-band spectrum. The spectra are
 * kept until all songs are read, because the last step averages them by genre and asks which
 * average each song lies nearest to. The garage track gets only the length and clipping checks.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/WavFile.h"
#include "platform/audio/synth/Analysis.h"
#include "platform/audio/synth/Biquad.h"

using namespace engine;

namespace {

struct GenreCase {
    // Also the name of the genre's playlist folder, so it must match the asset path exactly.
    const char* genre;
    float bpm;  // the beat a listener taps, between 80 and 160 a minute
};
// Classic runs at 66 but its arpeggios pulse in eighths: 132.
constexpr std::array<GenreCase, 5> kGenres = {{{"Classic", 132.0f}, {"Country", 104.0f}, {"Pop", 120.0f}, {"Rap", 88.0f}, {"Rock", 152.0f}}};
// Centres one octave apart, each twice the one before.
constexpr std::array<double, 7> kBands = {62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0};

// Counts from 0.999 instead of 1.0, so samples a rounding step below full scale count too.
std::size_t clippedSamples(const std::vector<float>& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](float x) { return std::abs(x) >= 0.999f; }));
}

std::string assetPath(const std::string& path) { return std::string(HAULIER_BIN_DIR) + "/assets/" + path + ".wav"; }

// The beat as the strongest repetition of the onsets, searched over one octave (80 ... 160 a minute).
float tempoBpm(const std::vector<float>& s, int rate) {
    const int hop = 128;
    // One value per 128-sample hop: how far the log energy rose since the hop before. Falls become
    // 0, so only onsets count, not decays.
    std::vector<float> flux;
    float previous = 0.0f;
    for (std::size_t at = 0; at + hop <= s.size(); at += hop) {
        double e = 0.0;
        for (int i = 0; i < hop; ++i) e += static_cast<double>(s[at + i]) * s[at + i];
        // The small constant keeps the logarithm finite for a silent hop.
        const auto level = static_cast<float>(std::log10(e + 1e-9));
        flux.push_back(std::max(0.0f, level - previous));
        previous = level;
    }
    const double framesPerSecond = static_cast<double>(rate) / hop;
    auto correlation = [&](int lag) {
        double c = 0.0;
        for (std::size_t i = static_cast<std::size_t>(lag); i < flux.size(); ++i) c += flux[i] * flux[i - lag];
        return c;
    };
    // A lag is a beat length in hops, so the fastest tempo gives the shortest lag. At 22050 Hz
    // there are about 172.3 hops a second, which makes the range 64 to 130.
    const int minLag = static_cast<int>(framesPerSecond * 60.0 / 160.0);
    const int maxLag = static_cast<int>(framesPerSecond * 60.0 / 80.0) + 1;
    int best = minLag;
    // Two extra places let the index reach maxLag + 1, because the peak fit below reads a
    // neighbour on both sides of the best lag.
    std::vector<double> c(static_cast<std::size_t>(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) c[static_cast<std::size_t>(lag)] = correlation(lag);
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (c[static_cast<std::size_t>(lag)] > c[static_cast<std::size_t>(best)]) best = lag;
    const double a = c[best - 1], b = c[best], d = c[best + 1];
    // Fits a parabola through the peak and its neighbours to find the lag between whole hops. At
    // 22050 Hz, lag 86 means 120.2 a minute and lag 87 means 118.8, so whole lags alone would be
    // coarse. Three points in a line have no peak to fit and give no shift.
    const double shift = (a - 2 * b + d) != 0.0 ? 0.5 * (a - d) / (a - 2 * b + d) : 0.0;
    return static_cast<float>(60.0 * framesPerSecond / (best + shift));
}

// Share of the energy in each octave band, in dB: the song's colour.
std::array<float, kBands.size()> spectrum(const std::vector<float>& s, int rate) {
    std::array<float, kBands.size()> out{};
    for (std::size_t b = 0; b < kBands.size(); ++b) {
        // A fresh filter for each band, since it carries state from sample to sample.
        auto filter = synth::Biquad::bandpass(kBands[b], 1.4, rate);
        double e = 1e-12;
        for (float x : s) {
            const float y = filter.process(x);
            e += static_cast<double>(y) * y;
        }
        out[b] = static_cast<float>(10.0 * std::log10(e));
    }
    // Puts the strongest band at 0 dB and the others below it, so a song's overall loudness does
    // not affect the comparison.
    const float top = *std::max_element(out.begin(), out.end());
    for (float& v : out) v -= top;
    return out;
}

float distance(const std::array<float, kBands.size()>& a, const std::array<float, kBands.size()>& b) {
    float d = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d);
}

TEST(RadioMusic, EverySongIsAFullTrackAndTheGenresDifferInTempoAndSpectrum) {
    std::array<std::array<std::array<float, kBands.size()>, 4>, kGenres.size()> colours{};
    for (std::size_t g = 0; g < kGenres.size(); ++g) {
        for (int n = 0; n < 4; ++n) {
            const std::string path = std::string("Radio/Playlists/") + kGenres[g].genre + "/" + std::to_string(n);
            SCOPED_TRACE(path);
            const std::optional<AudioClip> clip = readWav(assetPath(path));
            ASSERT_TRUE(clip) << "the build composes every song";
            EXPECT_GE(clip->durationSeconds(), 60.0);
            EXPECT_LE(clip->durationSeconds(), 90.0);
            const std::vector<float> all = clip->monoFloat();
            EXPECT_EQ(clippedSamples(all), 0u);
            EXPECT_GT(synth::rmsDb(all), -30.0f) << "loud enough to hear on the radio";
            // Twelve seconds from the first verse on.
            const int rate = clip->sampleRate();
            // The slice needs at least 22 s of samples.
            const std::vector<float> excerpt(all.begin() + 10 * rate, all.begin() + 22 * rate);
            const float bpm = tempoBpm(excerpt, rate);
            // The tolerance is 3 percent, for example 3.6 either way at 120.
            EXPECT_NEAR(bpm, kGenres[g].bpm, kGenres[g].bpm * 0.03f) << "measured tempo";
            colours[g][static_cast<std::size_t>(n)] = spectrum(excerpt, rate);
        }
    }
    // Each song's colour lies nearer its own genre's average than any other genre's.
    std::array<std::array<float, kBands.size()>, kGenres.size()> means{};
    // Each average includes the song that is later compared with it, one quarter of the weight.
    for (std::size_t g = 0; g < kGenres.size(); ++g)
        for (const auto& c : colours[g])
            for (std::size_t b = 0; b < kBands.size(); ++b) means[g][b] += c[b] / 4.0f;
    for (std::size_t g = 0; g < kGenres.size(); ++g) {
        for (int n = 0; n < 4; ++n) {
            const auto& c = colours[g][static_cast<std::size_t>(n)];
            std::size_t nearest = 0;
            for (std::size_t h = 1; h < kGenres.size(); ++h)
                if (distance(c, means[h]) < distance(c, means[nearest])) nearest = h;
            // One side is made a std::string so that the text is compared, not the pointers.
            EXPECT_EQ(kGenres[nearest].genre, std::string(kGenres[g].genre)) << "song " << n;
        }
    }
}

TEST(RadioMusic, GarageMusicIsComposedToo) {
    const std::optional<AudioClip> clip = readWav(assetPath("Menu_background"));
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->durationSeconds(), 60.0);
    EXPECT_LE(clip->durationSeconds(), 90.0);
    EXPECT_EQ(clippedSamples(clip->monoFloat()), 0u);
}

}  // namespace
