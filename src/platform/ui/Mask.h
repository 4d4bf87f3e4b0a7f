#pragma once

#include "platform/core/Component.h"

namespace engine {

// Clips the element's descendants to its rect (drawing and pointer hits). The clip is the
// rect's bounds on screen, so a rotated mask clips to its bounding box.
class Mask : public Component {
public:
    // Whether the mask's own graphic is drawn; hidden, it still catches the pointer.
    bool showMaskGraphic = true;
};

}  // namespace engine
