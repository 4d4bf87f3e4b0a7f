#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// One UI element a player can see, as laid out in the last frame.
struct UIDumpEntry {
    std::string path;
    // Screen pixels, origin at the top-left corner, y down: x0, y0, x1, y1.
    vec4 rect{0.0f};
    bool clickable = false;
    bool hasText = false;
    std::string text;
};

// Every visible element of the screen-space canvases, in draw order. Visible: active, not fully
// transparent, not scaled to zero and not wholly outside the masks above it.
std::vector<UIDumpEntry> dumpVisibleUI(vec2 screenPixels);

// The entries as a JSON array of {path, rect, clickable[, text]}.
std::string uiDumpJson(const std::vector<UIDumpEntry>& entries);

}  // namespace engine
