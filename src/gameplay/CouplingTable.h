#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace gameplay::coupling {

// The coupling anchor's height and length (truck frame, metres) for the trailers that set one.
struct Anchor {
    float y;
    float z;
};
std::optional<Anchor> anchorFor(std::string_view trailerName);

}  // namespace gameplay::coupling
