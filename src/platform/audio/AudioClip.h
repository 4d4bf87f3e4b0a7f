#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat { Float32, Int16 };

// A decoded sound: interleaved PCM, mono or stereo, kept in the format it was made in.
class AudioClip {
public:
    AudioClip() = default;
    // Samples are interleaved (L R L R ... for stereo); channels is 1 or 2.
    static AudioClip fromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples);
    static AudioClip fromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    std::size_t frames() const;
    double durationSeconds() const;
    bool empty() const { return frames() == 0; }

    // One sample as float in -1 ... 1, whatever the stored format.
    float sample(std::size_t frame, int channel) const;
    // Mono mixdown (channel average) as float; used for analysis.
    std::vector<float> monoFloat() const;
    // Interleaved float copy of every channel.
    std::vector<float> interleavedFloat() const;

    const std::vector<float>& floatSamples() const { return floatData_; }
    const std::vector<std::int16_t>& int16Samples() const { return int16Data_; }

    // The same sound stored as 16-bit PCM (values beyond -1 ... 1 are clamped).
    AudioClip toInt16() const;

private:
    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    SampleFormat format_ = SampleFormat::Float32;
    std::vector<float> floatData_;
    std::vector<std::int16_t> int16Data_;
};

std::int16_t floatToInt16(float value);

}  // namespace engine
