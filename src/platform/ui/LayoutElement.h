#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Overrides what a layout group or size fitter thinks this element wants; negative = no opinion.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine
