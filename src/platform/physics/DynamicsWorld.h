#pragma once

// Bullet's dynamics world with the triggers kept out of its object list: they stand in its
// broadphase only, so the islands and the solver never walk them.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    // A trigger gets a broadphase proxy as a collision object added to the world would.
    void addTrigger(btCollisionObject* trigger, int group, int mask);
    void removeTrigger(btCollisionObject* trigger);

private:
    void drop(btCollisionObject* object);

    // Bodies and triggers in the order Bullet's own list would hold them with triggers in it
    // (removal swaps the last one in). The bodies keep that order among themselves, because the
    // order of bounds updates and of island numbers shapes the results.
    struct Entry {
        btCollisionObject* object = nullptr;
        bool listed = false;  // in Bullet's list, not a trigger
    };
    std::vector<Entry> order_;
};

}  // namespace engine
