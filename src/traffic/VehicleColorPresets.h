#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Body colours a traffic car may be painted in when it is spawned; set by its template.
class VehicleColorPresets : public engine::Component {
public:
    std::vector<engine::vec4> PresetColors;
};
