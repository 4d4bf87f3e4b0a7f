#pragma once

#include "platform/core/Component.h"

// One-shot fix for dressing built with mirrored (negative) scales: makes every direct child's
// scale positive, then removes itself.
class CorrigeDraw : public engine::Component {
public:
    void start() override;
};
