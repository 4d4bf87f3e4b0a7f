/*
 * Builds the child objects that vehicles are put together from: colliders, lamps, wheels and a
 * ground shadow. Every object goes through makeChild, so it starts with its parent's layer and a
 * position in the parent's frame. Visible parts give addMesh a name and a build callback, and the
 * name decides which mesh is shared.
 */
#include "content/vehicles/TemplateParts.h"

#include <cmath>
#include <cstdio>

#include "shared/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/SceneCamera.h"
#include "weather/LightsShadowController.h"

using namespace engine;

namespace content::vehicles {

using namespace content::mesh;

GameObject* makeChild(GameObject& parent, const std::string& name, vec3 localPosition) {
    GameObject* o = parent.world().createObject(name, &parent.transform());
    // Read from the parent as it stands now, so set the parent's layer before making its children.
    o->setLayer(parent.layer());
    o->transform().setLocalPosition(localPosition);
    return o;
}

GameObject* addTriggerBox(GameObject& parent, const std::string& name, int layer, vec3 centre, vec3 size) {
    GameObject* o = makeChild(parent, name, centre);
    // Replaces the layer that makeChild took from the parent.
    o->setLayer(layer);
    auto* c = o->addComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = size;
    return o;
}

GameObject* addSolidBox(GameObject& parent, const std::string& name, vec3 centre, vec3 size) {
    GameObject* o = makeChild(parent, name, centre);
    o->setTag("Vehicle");
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    return o;
}

GameObject* addLamp(GameObject& root, const std::string& tag, const std::string& meshName, Finish finish, bool on,
                    const MeshKit& kit) {
    GameObject* lamp = makeChild(root, tag);
    // The name must stand for this exact shape: if it was built before, the cached mesh is used
    // and kit is ignored.
    addMesh(*lamp, meshName, finish, [&] { return kit.data(); });
    lamp->transform().setLocalScale(vec3(on ? 1.0f : 0.0f));
    return lamp;
}

void addLampLight(GameObject& lamp, vec3 localPosition, vec3 colour, float intensity, float range) {
    GameObject* o = makeChild(lamp, "Light", localPosition);
    auto* light = o->addComponent<SceneLight>();
    light->kind = LightKind::Point;
    light->colour = colour;
    light->intensity = intensity;
    light->range = range;
}

MeshKit tyreKit(float radius, bool dual, glm::vec4 rim) {
    MeshKit k;
    const float w = 0.3f;
    // Twin tyres 0.3 wide, centred at -0.16 and 0.16, leave a gap of 0.02; a single tyre uses only
    // the first entry, 0.
    const float offsets[2] = {dual ? -0.16f : 0.0f, 0.16f};
    for (int i = 0; i < (dual ? 2 : 1); ++i) {
        const float x = offsets[i];
        k.cylinder({x, 0, 0}, 0, radius, w, kTyre, 20);
        // Rim and hub are wider than the tyre, so they stand out by 0.01 and 0.03 on each side
        // instead of being buried in it.
        k.cylinder({x, 0, 0}, 0, radius * 0.62f, w + 0.02f, rim, 16);
        k.cylinder({x, 0, 0}, 0, radius * 0.22f, w + 0.06f, kChrome, 10);
        // Lug nuts and vents show the wheel turning.
        for (int j = 0; j < 6; ++j) {
            // 60 degrees in radians, so six nuts fill the circle.
            const float a = static_cast<float>(j) * 1.0471976f;
            const vec3 p{x, std::sin(a) * radius * 0.4f, std::cos(a) * radius * 0.4f};
            k.box(p, {w + 0.05f, radius * 0.09f, radius * 0.09f}, kDarkGrey);
        }
        k.box({x, 0, 0}, {w + 0.04f, radius * 1.1f, radius * 0.06f}, kDarkGrey);
    }
    return k;
}

GameObject* addWheel(GameObject& parent, const std::string& name, vec3 centre, float radius, bool dual, glm::vec4 rim) {
    GameObject* pivot = makeChild(parent, name, centre);
    GameObject* tyre = makeChild(*pivot, "Tyre");
    char key[96];
    // The key holds everything tyreKit shapes or colours by, except the rim's alpha. Radius 0.5,
    // dual, with kRim gives "tyre-0.500-1-0.75-0.75-0.77"; values that round alike share one mesh.
    std::snprintf(key, sizeof key, "tyre-%.3f-%d-%.2f-%.2f-%.2f", radius, dual ? 1 : 0, rim.r, rim.g, rim.b);
    addMesh(*tyre, key, Finish::Rubber, [&] { return tyreKit(radius, dual, rim).take(); });
    return pivot;
}

void addFakeShadow(GameObject& root, const std::string& meshName, float halfWidth, float zFront, float zBack) {
    GameObject* s = makeChild(root, "FakeShadow", {0.0f, 0.03f, 0.0f});
    addMesh(*s, meshName, Finish::Shade, [&] {
        MeshKit k;
        // Centre and half length come from the two ends: zFront 3 and zBack -5 give centre -1 and
        // half length 4.
        k.panel({0.0f, 0.0f, (zFront + zBack) * 0.5f}, {0, 0, (zFront - zBack) * 0.5f}, {halfWidth, 0, 0},
                {0, 0, 0, 0.45f});
        return k.take();
    });
    auto* follow = s->addComponent<LightsShadowController>();
    follow->currentTruck = &root;
}

}  // namespace content::vehicles
