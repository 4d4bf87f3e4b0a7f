#pragma once

namespace engine {
class GameObject;
}

class VehicleCameraController;

// The size of a truck and of the rig it makes with its trailer, in the truck's own frame (metres,
// y up from the truck's origin, +z forward).
struct RigSize {
    float front = 0.0f;        // z of the front bumper
    float truckLength = 0.0f;  // the truck alone
    float truckHeight = 0.0f;
    float length = 0.0f;       // front bumper to the trailer's tail
    float height = 0.0f;       // highest roof of truck and trailer

    bool empty() const { return length <= 0.0f; }
};

// A tractor with a 13.6 m box trailer: the framing for a camera that has not seen a rig yet.
inline constexpr RigSize kSemiTrailerRig{0.0f, 6.5f, 3.6f, 19.5f, 4.0f};

// Measures the solid box colliders of `truck` and of the trailer its coupling joint holds (also
// once the trailer rides free of the truck's hierarchy). A truck without colliders measures empty.
RigSize measureRig(const engine::GameObject& truck);

// Distances, heights and aim of the orbit and chase cameras for a rig of that size: the tractor
// in the middle of the picture, seen from high enough to show over its trailer, the trailer's
// tail at the lower edge and the road ahead above.
void frameRig(VehicleCameraController& camera, const RigSize& rig);
