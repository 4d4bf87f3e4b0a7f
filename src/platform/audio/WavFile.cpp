/*
 * Converts clips to and from RIFF WAVE bytes. Writing builds the complete file in memory, a
 * 44-byte header followed by the samples, and saves it in one call. Reading loads the whole file,
 * walks its chunks to collect the format fields and the position of the samples, and checks those
 * values only after the walk, so chunk order does not matter. Both directions copy samples as raw
 * memory, while header numbers are assembled byte by byte.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Format tags of the fmt chunk. The reader accepts the first only with 16 bits and the second only
// with 32.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;

// Low byte first, whatever the host's order: 0x1234 is written as 34 12.
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t get32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, since 128 or more shifted by 24 does
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool writeWav(const std::string& path, const AudioClip& clip) {
    const bool isFloat = clip.format() == SampleFormat::Float32;
    const std::uint16_t bytesPerSample = isFloat ? 4 : 2;
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto dataBytes = static_cast<std::uint32_t>(clip.frames() * channels * bytesPerSample);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header minus 8 gives 36, plus
    // the samples.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, isFloat ? kFloat : kPcm);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(clip.sampleRate()));
    // Bytes per second, then bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and 4.
    put32(out, static_cast<std::uint32_t>(clip.sampleRate()) * channels * bytesPerSample);
    put16(out, static_cast<std::uint16_t>(channels * bytesPerSample));
    put16(out, static_cast<std::uint16_t>(bytesPerSample * 8));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    const char* data = isFloat ? reinterpret_cast<const char*>(clip.floatSamples().data())
                               : reinterpret_cast<const char*>(clip.int16Samples().data());
    out.insert(out.end(), data, data + dataBytes);  // little-endian host

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        Log::error("audio: cannot write WAV file " + path);
        return false;
    }
    return true;
}

std::optional<AudioClip> readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::error("audio: cannot open WAV file " + path);
        return std::nullopt;
    }
    // One read of the whole file: songs run to megabytes.
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg() gives -1 on failure; that ends up as an empty vector, which the signature check
    // below rejects.
    std::vector<unsigned char> bytes(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::error("audio: cannot read WAV file " + path);
        return std::nullopt;
    }
    auto fail = [&](const std::string& why) -> std::optional<AudioClip> {
        Log::error("audio: WAV file " + path + ": " + why);
        return std::nullopt;
    };
    // The size test comes first so that the comparisons never read beyond a short file.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::uint32_t dataBytes = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const std::uint32_t size = get32(chunk + 4);
        // The loop condition ensures that the subtraction cannot wrap, whereas adding a huge size
        // to pos could on a 32-bit host. Once past this test, the chunk's whole body lies inside
        // the vector.
        if (size > bytes.size() - pos - 8) return fail("chunk runs past the end of the file");
        // The fields read below end 16 bytes into the body, hence the minimum size.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = get16(chunk + 8);
            channels = get16(chunk + 10);
            rate = get32(chunk + 12);
            bits = get16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataBytes = size;
        }
        // Chunks are padded to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1u);
    }
    // Channels is still 0 if no usable fmt chunk was found; rejecting that here also protects the
    // divisions below.
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (rate == 0 || rate > 384000) return fail("bad sample rate " + std::to_string(rate));
    if (!data) return fail("no data chunk");
    std::string name = path;
    if (format == kPcm && bits == 16) {
        // Integer division drops an incomplete last frame: 11 bytes of stereo give 5 samples, 2
        // frames, so 4 samples are kept.
        std::vector<std::int16_t> samples(dataBytes / 2 / channels * channels);
        std::memcpy(samples.data(), data, samples.size() * 2);
        return AudioClip::fromInt16(std::move(name), static_cast<int>(rate), channels, std::move(samples));
    }
    if (format == kFloat && bits == 32) {
        std::vector<float> samples(dataBytes / 4 / channels * channels);
        std::memcpy(samples.data(), data, samples.size() * 4);
        return AudioClip::fromFloat(std::move(name), static_cast<int>(rate), channels, std::move(samples));
    }
    return fail("unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bit");
}

}  // namespace engine
