// musicgen: composes the radio's twenty songs (five genres, four each) and the garage music, and
// writes them as mono 16-bit WAV files: <out>/Radio/Playlists/<genre>/<n>.wav, <out>/Menu_background.wav.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Composer.h"

namespace {

// Shifting the bytes out low end first gives the little-endian order WAV needs, whatever the
// host's own order is.
void put32(std::ofstream& f, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    f.write(b, 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

// The sound goes to a .part file beside the target and is renamed only once the stream reports no
// error. A failed write leaves the .part file behind and the old target untouched.
bool writeWav(const std::filesystem::path& path, const musicgen::Track& track) {
    std::error_code ec;
    // The result is not checked here, because a missing folder makes the open below fail.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path partial = path.string() + ".part";
    {
        // The inner block closes and flushes the stream before the rename.
        std::ofstream f(partial, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "musicgen: cannot write %s\n", partial.c_str());
            return false;
        }
        const auto bytes = static_cast<std::uint32_t>(track.size() * 2);
        f.write("RIFF", 4);
        // The size counts everything after this field: 4 for WAVE, 24 for the format chunk, 8 for
        // the data header, then the samples. One second gives 36 + 44100.
        put32(f, 36 + bytes);
        f.write("WAVEfmt ", 8);
        put32(f, 16);
        put16(f, 1);  // PCM
        put16(f, 1);  // mono
        put32(f, musicgen::kRate);
        put32(f, musicgen::kRate * 2);
        put16(f, 2);
        put16(f, 16);
        f.write("data", 4);
        put32(f, bytes);
        std::vector<char> data(track.size() * 2);
        for (std::size_t i = 0; i < track.size(); ++i) {
            // Voices add up freely in the track and can pass full scale. Unclamped, they would not
            // fit the 16-bit sample.
            const float v = std::fmax(-1.0f, std::fmin(1.0f, track[i]));
            const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
            data[2 * i] = static_cast<char>(s & 0xff);
            data[2 * i + 1] = static_cast<char>((s >> 8) & 0xff);
        }
        f.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!f) {
            std::fprintf(stderr, "musicgen: cannot write %s\n", partial.c_str());
            return false;
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::fprintf(stderr, "musicgen: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 on wrong arguments, 1 at the first file that cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing --out without a folder falls through to the usage text.
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: haulier-musicgen --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: haulier-musicgen --out DIR\n");
        return 2;
    }
    // The seed counts on across genres, so the first song of the second genre gets 5 * 7919.
    // Inserting a genre changes every radio song after it.
    std::uint64_t seed = 1;
    for (const musicgen::Genre& genre : musicgen::radioGenres()) {
        for (int n = 0; n < 4; ++n) {
            const auto path = out / "Radio" / "Playlists" / genre.name / (std::to_string(n) + ".wav");
            if (!writeWav(path, musicgen::composeSong(genre, seed++ * 7919))) return 1;
        }
    }
    if (!writeWav(out / "Menu_background.wav", musicgen::composeSong(musicgen::menuGenre(), 4242))) return 1;
    return 0;
}
