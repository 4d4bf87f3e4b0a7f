#pragma once

#include <string_view>

namespace engine {
class Transform;
}

// The first object named `name` below `root` (depth first, inactive ones included), or null.
engine::Transform* findDescendant(const engine::Transform& root, std::string_view name);
