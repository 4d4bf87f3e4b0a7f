#pragma once

#include "platform/core/Component.h"

// A moored boat rocking on the water.
class BobbingBoat : public engine::Component {
public:
    void update() override;
};
