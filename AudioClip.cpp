/*
 * Holds interleaved one- or two-channel samples in one of two buffers, float or 16-bit, and
 * converts between the forms. Each factory sets the format tag together with its matching buffer,
 * and the readers choose the buffer by that tag. Going to float divides by 32768 and coming back
 * multiplies by 32767, so a round trip can shift a sample by one step: 20000 returns as 19999.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AudioClip AudioClip::fromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    assert(channels == 1 || channels == 2);
    assert(sampleRate > 0);
    assert(samples.size() % static_cast<std::size_t>(channels) == 0);
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.sampleRate_ = sampleRate;
    clip.channels_ = channels;
    clip.format_ = SampleFormat::Float32;
    clip.floatData_ = std::move(samples);
    return clip;
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples) {
    assert(channels == 1 || channels == 2);
    assert(sampleRate > 0);
    assert(samples.size() % static_cast<std::size_t>(channels) == 0);
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.sampleRate_ = sampleRate;
    clip.channels_ = channels;
    clip.format_ = SampleFormat::Int16;
    clip.int16Data_ = std::move(samples);
    return clip;
}

// A frame is one value per channel, so 96000 stereo values make 48000 frames.
std::size_t AudioClip::frames() const {
    const std::size_t count = format_ == SampleFormat::Float32 ? floatData_.size() : int16Data_.size();
    return count / static_cast<std::size_t>(channels_);
}

double AudioClip::durationSeconds() const {
    return static_cast<double>(frames()) / static_cast<double>(sampleRate_);
}

// Frame 3, channel 1 of a stereo clip is index 7. The index is not range-checked, so callers keep
// frame below frames() and channel below the channel count.
float AudioClip::sample(std::size_t frame, int channel) const {
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (format_ == SampleFormat::Float32) return floatData_[i];
    return static_cast<float>(int16Data_[i]) / 32768.0f;
}

std::vector<float> AudioClip::monoFloat() const {
    const std::size_t n = frames();
    std::vector<float> out(n);
    for (std::size_t f = 0; f < n; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels_; ++c) sum += sample(f, c);
        out[f] = sum / static_cast<float>(channels_);
    }
    return out;
}

std::vector<float> AudioClip::interleavedFloat() const {
    if (format_ == SampleFormat::Float32) return floatData_;
    std::vector<float> out(int16Data_.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(int16Data_[i]) / 32768.0f;
    return out;
}

AudioClip AudioClip::toInt16() const {
    if (format_ == SampleFormat::Int16) return *this;
    std::vector<std::int16_t> out(floatData_.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = floatToInt16(floatData_[i]);
    return fromInt16(name_, sampleRate_, channels_, std::move(out));
}

std::int16_t floatToInt16(float value) {
    // NaN must leave first: it compares false with both bounds, so the clamp would pass it on to a
    // cast that is undefined for it.
    if (!(value == value)) return 0;  // NaN
    // Clamping first keeps the cast in range; -1.0 gives -32767, so -32768 never comes out.
    const float scaled = std::round(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    return static_cast<std::int16_t>(scaled);
}

}  // namespace engine
