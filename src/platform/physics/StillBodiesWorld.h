#pragma once

// The dynamics world with the per-step work on kinematic bodies that stand still left out: a
// parked body keeps the velocity and the broadphase box its last step gave it, which the same
// transform would only work out again bit for bit. What the broadphase does with an unchanged box
// (moving the proxy to this step's stage) is still done, in the same order, so the trees and the
// pairs they find stay exactly as they were.

#include <cstdint>
#include <vector>

#include "platform/physics/DynamicsWorld.h"

namespace engine {

class StillBodiesWorld final : public DynamicsWorld {
public:
    using DynamicsWorld::DynamicsWorld;

    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    // What a kinematic body's last full update gave, in the slot of its place in the object list.
    struct Kept {
        const btCollisionObject* object = nullptr;
        // The velocities its last save worked out from a transform it had not moved from, and a
        // count of the places it has stood still at.
        btTransform savedAt = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btScalar savedStep = 0;
        bool saved = false;
        std::uint64_t place = 0;
        std::uint64_t stillAt = 0;  // the save that last found it standing at `savedAt`
        // The broadphase box its last bounds update set, and the place it stood still at then (0: moving).
        std::uint64_t boxPlace = 0;
        const btCollisionShape* boxShape = nullptr;
        btScalar boxThreshold = 0;
        btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    };
    Kept& keptAt(int index);
    bool standsStill(const btRigidBody& body, const Kept& k, btScalar timeStep) const;
    // Whether the broadphase holds the box the body's place gives and would only restage it.
    bool boxStands(const btCollisionObject& o, const Kept& k) const;

    std::vector<Kept> kept_;
    std::uint64_t saves_ = 0;
    // Between the save and the bounds update of one step nothing moves a kinematic body.
    bool afterSave_ = false;
};

}  // namespace engine
