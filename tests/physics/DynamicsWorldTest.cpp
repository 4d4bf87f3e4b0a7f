#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BulletWorldSetup.h"
#include "platform/physics/DynamicsWorld.h"

namespace {

template <class World> using Setup = testing_physics::BulletWorldSetup<World>;

struct Objects {
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
};

// What each step does: add a body (B), add a trigger (T), remove body i (b<i>) or trigger i (t<i>).
struct Case {
    const char* name;
    std::vector<std::string> steps;
};

std::vector<int> bodyOrder(const btCollisionObjectArray& list, const Objects& objects) {
    std::vector<int> order;
    for (int i = 0; i < list.size(); ++i)
        for (std::size_t b = 0; b < objects.bodies.size(); ++b)
            if (list[i] == objects.bodies[b].get()) order.push_back(static_cast<int>(b));
    return order;
}

template <class World, class AddTrigger, class RemoveTrigger>
std::vector<int> run(const Case& c, AddTrigger addTrigger, RemoveTrigger removeTrigger) {
    Setup<World> s;
    Objects objects;
    for (const std::string& step : c.steps) {
        const int index = step.size() > 1 ? std::stoi(step.substr(1)) : 0;
        if (step == "B") {
            btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, &objects.shape);
            objects.bodies.push_back(std::make_unique<btRigidBody>(ci));
            s.world.addRigidBody(objects.bodies.back().get());
        } else if (step == "T") {
            objects.triggers.push_back(std::make_unique<btCollisionObject>());
            objects.triggers.back()->setCollisionShape(&objects.shape);
            addTrigger(s.world, objects.triggers.back().get());
        } else if (step[0] == 'b') {
            s.world.removeRigidBody(objects.bodies[index].get());
        } else {
            removeTrigger(s.world, objects.triggers[index].get());
        }
    }
    std::vector<int> order = bodyOrder(s.world.getCollisionObjectArray(), objects);
    for (auto& b : objects.bodies)
        if (b->getBroadphaseHandle()) s.world.removeRigidBody(b.get());
    for (auto& t : objects.triggers)
        if (t->getBroadphaseHandle()) removeTrigger(s.world, t.get());
    return order;
}

}  // namespace

// Bullet's list order shapes the results (bounds updates, island numbers): with the triggers kept
// out of it, the bodies must still stand as they would with the triggers listed among them.
TEST(DynamicsWorld, BodiesKeepTheOrderOfAListWithTheTriggersInIt) {
    const std::vector<Case> cases = {
        {"trigger removed, a body swapped in", {"B", "T", "B", "B", "t0"}},
        {"trigger removed, a trigger swapped in", {"B", "T", "B", "T", "t0"}},
        {"body removed, a trigger swapped in", {"B", "B", "T", "b0"}},
        {"body removed, a body swapped in", {"B", "T", "B", "B", "b0"}},
        {"last removed", {"B", "T", "B", "b1", "T", "t1"}},
        {"many", {"T", "B", "B", "T", "B", "T", "B", "t1", "b0", "T", "B", "t0", "b3", "B", "t2", "t3", "b1"}},
    };
    for (const Case& c : cases) {
        const auto listed = run<btDiscreteDynamicsWorld>(
            c, [](btDiscreteDynamicsWorld& w, btCollisionObject* t) { w.addCollisionObject(t); },
            [](btDiscreteDynamicsWorld& w, btCollisionObject* t) { w.removeCollisionObject(t); });
        const auto kept = run<engine::DynamicsWorld>(
            c, [](engine::DynamicsWorld& w, btCollisionObject* t) { w.addTrigger(t, 1, -1); },
            [](engine::DynamicsWorld& w, btCollisionObject* t) { w.removeTrigger(t); });
        EXPECT_EQ(kept, listed) << c.name;
    }
}
