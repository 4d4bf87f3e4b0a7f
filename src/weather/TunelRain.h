#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

// Stops the rain under a tunnel roof: a ray straight down from high above the rain finds what
// is overhead; a surface tagged "Tunel" switches the rain off, anything else on, nothing at all
// leaves it as it is.
class TunelRain : public engine::Component {
public:
    engine::Ref<engine::GameObject> rain;

    void update() override;
};
