#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// On a city placeholder (a trigger volume in the map). The city model "Cidades/" + prefabName is
// built while the placeholder's volume overlaps a city spawner's.
class VXCity : public engine::Component {
public:
    std::string prefabName;
    engine::vec3 cityPosition{0.0f};  // stored world frame; x and z are shifted by the world offset
    engine::Ref<engine::GameObject> cidade;
    bool reportedMissing = false;  // the missing template was logged already
};
