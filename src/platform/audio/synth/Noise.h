#pragma once

#include <cstdint>

namespace engine::synth {

// Seeded noise: the same seed gives the same sound on every machine (integer generator, no
// library distributions).
class Noise {
public:
    explicit Noise(std::uint64_t seed);
    std::uint32_t nextU32();
    float uniform();           // 0 ... 1
    float uniform(float low, float high);
    float white();             // -1 ... 1, flat spectrum
    float pink();              // -1 ... 1 roughly, 3 dB per octave down
    float brown();             // -1 ... 1, 6 dB per octave down: rumble

private:
    std::uint64_t state_;
    std::uint64_t increment_;
    float pinkState_[3] = {0.0f, 0.0f, 0.0f};
    float brownState_ = 0.0f;
};

}  // namespace engine::synth
