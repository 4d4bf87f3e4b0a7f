#pragma once

// Bullet's dynamics world with the triggers kept out of its object list: they stand in its
// broadphase only, so the islands and the solver never walk them.

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    // A trigger gets a broadphase proxy as a collision object added to the world would.
    void addTrigger(btCollisionObject* trigger, int group, int mask);
    void removeTrigger(btCollisionObject* trigger);
    // Sets a trigger's broadphase box where it stands now, as updateSingleAabb does, without the
    // pair search that follows a move: no pair with a trigger is ever kept. All the search leaves
    // behind is its count of overlaps, which decides how many pairs the next step checks for
    // removal; that count is kept as far as it can matter. `lo` and `hi` are the shape's box where
    // it stands (what updateSingleAabb would work out again).
    void placeTrigger(btCollisionObject* trigger, const btVector3& lo, const btVector3& hi);

private:
    void drop(btCollisionObject* object);
    // Leaves of a tree other than `leaf` whose boxes overlap it, counted up to `atMost`.
    int countOverlaps(const btDbvtNode* root, const btDbvtNode* leaf, int atMost);

    btDbvtBroadphase& broadphase_;
    std::vector<const btDbvtNode*> stack_;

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
