#pragma once

#include <cstdint>

namespace engine {

// Small seeded generator (xorshift64*): the same seed gives the same draws on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed) { state_ = seed ? seed * 0x9E3779B97F4A7C15ull : 0x9E3779B97F4A7C15ull; }
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // [0, 1)
    float value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    // [min, max) for floats.
    float range(float min, float max) { return min + (max - min) * value(); }
    // [min, max) for ints; min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return min + static_cast<int>(next() % static_cast<std::uint64_t>(max - min));
    }

private:
    std::uint64_t state_ = 1;
};

}  // namespace engine
