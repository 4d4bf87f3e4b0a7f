#pragma once

#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

namespace content::vehicles {

// The two door mirrors ahead of the cab ("MirrorLeft", "MirrorRight"), each angled so the driver
// at `eye` sees the road behind, with its camera drawing into the glass's texture and the two
// points the reflection is aimed by ("Dummy", "LookPosition").
void addMirrors(engine::GameObject& root, engine::vec3 eye, float windowBase, float cabFront);

}  // namespace content::vehicles
