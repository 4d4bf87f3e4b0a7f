#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Rigidbody;
class World;
}  // namespace engine

namespace autopilot {

// Testing aid behind the script's jump line: puts the mission's truck (its trailer keeping its
// place behind) on the current route `metres` before its end, facing along it, and holds the rig
// still for a moment while the world is built around it; the drive goes on from there. False
// when no route is being driven.
bool jumpAlongRoute(engine::World& world, float metres);

// Holds a jumped rig still, then lets it go.
class RouteJumpHold : public engine::Component {
public:
    static constexpr float kHoldSeconds = 1.5f;  // the streamer moves the world and builds the tiles
    void hold(engine::Rigidbody* truck, engine::Rigidbody* trailer);

private:
    engine::Sequence release(engine::Ref<engine::Rigidbody> truck, engine::Ref<engine::Rigidbody> trailer);
    engine::SequenceId running_{};
    bool holding_ = false;
};

}  // namespace autopilot
