#include "controls/camera/RigFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "controls/camera/VehicleCameraController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SceneCamera.h"

using namespace engine;

namespace {

// The trailer's last metres may leave the picture: the rig reads larger for it.
constexpr float kTailCut = 1.5f;

struct Extent {
    vec3 min{std::numeric_limits<float>::max()};
    vec3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
};

void addBox(const BoxCollider& box, const mat4& toFrame, Extent& e) {
    const mat4 m = toFrame * box.transform().localToWorld();
    const vec3 half = box.size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        const vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const vec3 p = vec3(m * vec4(box.center + sign * half, 1.0f));
        e.min = glm::min(e.min, p);
        e.max = glm::max(e.max, p);
    }
}

bool isWithin(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// The solid boxes under `object`, leaving out those under `skip`.
void addBoxes(const GameObject& object, const Transform* skip, const mat4& toFrame, Extent& e) {
    std::vector<BoxCollider*> boxes;
    object.getComponentsInChildren(boxes, true);
    for (const BoxCollider* box : boxes)
        if (!box->isTrigger && !(skip && isWithin(box->transform(), *skip))) addBox(*box, toFrame, e);
}

}  // namespace

RigSize measureRig(const GameObject& truck) {
    const mat4 toFrame = truck.transform().worldToLocal();
    const auto* joint = truck.getComponent<BallJoint>();
    const Rigidbody* trailer = joint ? joint->connectedBody() : nullptr;
    // In the garage the trailer is also the truck's child: it counts as trailer, not truck.
    const Transform* trailerRoot = trailer ? &trailer->transform() : nullptr;
    Extent own;
    addBoxes(truck, trailerRoot, toFrame, own);
    if (own.empty()) return {};
    Extent rig = own;
    if (trailer) addBoxes(trailer->gameObject(), nullptr, toFrame, rig);
    return {own.max.z, own.max.z - own.min.z, own.max.y, rig.max.z - rig.min.z, rig.max.y};
}

void frameRig(VehicleCameraController& camera, const RigSize& rig) {
    if (rig.empty()) return;
    const float trailerLength = std::max(rig.length - rig.truckLength, 0.0f);
    // Straight behind a lone truck. A trailer is as wide as the tractor and often taller: the
    // camera then stands higher and off to the left, where the tractor's side shows past it.
    const float withTrailer = std::clamp(trailerLength / 10.0f, 0.0f, 1.0f);
    const float pitch = 16.0f + 6.0f * withTrailer;
    const float halfView = 0.5f * (camera.myCam.get() ? camera.myCam.get()->fieldOfView : 40.0f);

    // The aim, in the truck's frame: over the front of the cab.
    const vec3 aim{0.0f, 0.6f * rig.truckHeight, rig.front - 0.3f * rig.truckLength};
    const GameObject* target = camera.target.get();
    const vec3 targetLocal = target ? target->transform().localPosition() : vec3(0.0f);

    // Back from the aim until the tail's top (less the cut) lies just inside the picture's lower edge.
    const float tail = aim.z - (rig.front - rig.length) - kTailCut;
    const float up = std::tan(glm::radians(pitch));
    const float edge = std::tan(glm::radians(pitch + halfView - 2.0f));
    const float tailInView = (aim.y - rig.height + tail * edge) / std::max(edge - up, 0.05f);
    // A short truck would fill the picture that way: it keeps a few lengths off.
    const float back = std::max(tailInView, 1.1f * rig.length + 3.0f);

    camera.aimOffset = aim - targetLocal;
    camera.orbitEntryPitch = pitch;
    camera.sideAngle = 24.0f * withTrailer;
    CameraOrbitSettings& orbit = camera.orbitSettings;
    orbit.distance = back / std::cos(glm::radians(pitch));
    orbit.maxDistance = std::max(orbit.distance * 2.0f, orbit.minDistance);
    CameraSmoothFollowSettings& chase = camera.smoothFollowSettings;
    chase.distance = back + camera.aimOffset.z;
    chase.height = aim.y + back * up - targetLocal.y;
    chase.viewHeightRatio = 0.0f;
}
