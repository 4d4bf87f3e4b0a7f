#pragma once

#include <string>

#include "content/mesh/MeshKit.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

namespace content::vehicles {

// Small builders shared by the truck, trailer and traffic car templates.
engine::GameObject* makeChild(engine::GameObject& parent, const std::string& name, engine::vec3 localPosition = {});
// A box trigger on its own object.
engine::GameObject* addTriggerBox(engine::GameObject& parent, const std::string& name, int layer,
                                  engine::vec3 centre, engine::vec3 size);
// A solid box collider on its own object under `parent`, tagged and layered like the vehicle.
engine::GameObject* addSolidBox(engine::GameObject& parent, const std::string& name, engine::vec3 centre,
                                engine::vec3 size);
// A lamp: a direct child of the vehicle root at its origin, lit at scale 1 and dark at scale 0.
engine::GameObject* addLamp(engine::GameObject& root, const std::string& tag, const std::string& meshName,
                            mesh::Finish finish, bool on, const mesh::MeshKit& kit);
// A light source under a lamp, at `localPosition` in the vehicle's frame: it shines only while
// the lamp is switched on (scale 1).
void addLampLight(engine::GameObject& lamp, engine::vec3 localPosition, engine::vec3 colour, float intensity, float range);
// A wheel pivot with the tyre as its first child; `dual` gives twin tyres.
engine::GameObject* addWheel(engine::GameObject& parent, const std::string& name, engine::vec3 centre,
                             float radius, bool dual, glm::vec4 rim);
// Tyre mesh along the x axis.
mesh::MeshKit tyreKit(float radius, bool dual, glm::vec4 rim);
// A dark see-through blob on the ground under the vehicle.
void addFakeShadow(engine::GameObject& root, const std::string& meshName, float halfWidth, float zFront, float zBack);

}  // namespace content::vehicles
