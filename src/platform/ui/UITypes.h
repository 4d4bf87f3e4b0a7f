#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

// Texture names the renderer resolves; 0 is its plain white texture.
using TextureId = std::uint32_t;
constexpr TextureId kWhiteTexture = 0;

// An axis-aligned rectangle, y up; `min` is the bottom-left corner.
struct UIRect {
    vec2 min{0.0f};
    vec2 size{0.0f};

    vec2 max() const { return min + size; }
    vec2 centre() const { return min + size * 0.5f; }
    bool contains(vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    static UIRect fromCorners(vec2 a, vec2 b) { return {glm::min(a, b), glm::abs(b - a)}; }
    UIRect intersect(const UIRect& o) const {
        const vec2 lo = glm::max(min, o.min);
        const vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return {lo, hi - lo};
    }
};

// Where content sits inside a rect: text alignment and layout-group child alignment.
enum class UIAnchor { UpperLeft, UpperCentre, UpperRight, MiddleLeft, MiddleCentre, MiddleRight, LowerLeft, LowerCentre, LowerRight };

// (0, 1) for UpperLeft ... (1, 0) for LowerRight.
inline vec2 anchorFraction(UIAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
