#pragma once

#include <cstdint>

namespace engine {

// Small value ids into the audio system (index + generation): a handle whose source or clip was
// removed reads as absent instead of reaching a reused slot.
struct AudioSourceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live source
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(AudioSourceHandle, AudioSourceHandle) = default;
};

struct AudioClipHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(AudioClipHandle, AudioClipHandle) = default;
};

}  // namespace engine
