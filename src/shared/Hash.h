#pragma once

#include <cstdint>
#include <string_view>

namespace shared {

// Avalanche mix of one word: every input bit moves about half the output bits.
constexpr std::uint32_t mix32(std::uint32_t x) {
    x ^= x >> 15;
    x *= 0x2C1B3C6DU;
    x ^= x >> 12;
    x *= 0x297A2D39U;
    x ^= x >> 15;
    return x;
}

// The one deterministic scatter of up to three words (seeds, cell indices, counters) for everything
// procedural: the world generator's choices, scenery placement, textures and lamp phases. The
// generated map depends on these exact constants; changing them changes the committed world.
constexpr std::uint32_t hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
    return mix32(a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du);
}

// The same scatter of a name on every compiler and library (std::hash of a string is neither).
constexpr std::uint32_t hashText(std::string_view text) {
    std::uint32_t h = 0;
    for (char c : text) h = hash(h, static_cast<std::uint8_t>(c));
    return h;
}

}  // namespace shared
