#include "platform/audio/synth/Noise.h"

namespace engine::synth {

Noise::Noise(std::uint64_t seed) : state_(0), increment_((seed << 1u) | 1u) {
    nextU32();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    nextU32();
}

// PCG32 (XSH RR).
std::uint32_t Noise::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Noise::uniform() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }

float Noise::uniform(float low, float high) { return low + (high - low) * uniform(); }

float Noise::white() { return uniform() * 2.0f - 1.0f; }

// Three-pole approximation of pink noise; good enough for roar and hiss.
float Noise::pink() {
    const float w = white();
    pinkState_[0] = 0.99765f * pinkState_[0] + w * 0.0990460f;
    pinkState_[1] = 0.96300f * pinkState_[1] + w * 0.2965164f;
    pinkState_[2] = 0.57000f * pinkState_[2] + w * 1.0526913f;
    return (pinkState_[0] + pinkState_[1] + pinkState_[2] + w * 0.1848f) * 0.25f;
}

// Leaky integrator keeps the walk bounded without a hard wall.
float Noise::brown() {
    brownState_ = 0.995f * brownState_ + 0.06f * white();
    return brownState_ * 1.6f;
}

}  // namespace engine::synth
