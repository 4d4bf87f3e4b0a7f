#pragma once

#include "platform/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own rect to what its content wants: the sum of a layout group's children, or a
// text's or image's own size.
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
