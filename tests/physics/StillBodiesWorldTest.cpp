#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BulletWorldSetup.h"
#include "platform/physics/StillBodiesWorld.h"

namespace {

template <class World> using Setup = testing_physics::BulletWorldSetup<World>;

// A ground, a box that falls onto a parked kinematic box, a kinematic box parked then moved,
// and one that turns every step.
template <class World> struct Scene {
    Setup<World> s;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape ground{btVector3(20.0f, 0.5f, 20.0f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody& add(btCollisionShape& shape, float mass, const btVector3& at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, &shape, inertia);
        ci.m_startWorldTransform.setOrigin(at);
        auto& rb = *bodies.emplace_back(std::make_unique<btRigidBody>(ci));
        if (kinematic) {
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setActivationState(DISABLE_DEACTIVATION);
        }
        s.world.addRigidBody(&rb);
        return rb;
    }
    Scene() {
        s.world.setForceUpdateAllAabbs(false);
        add(ground, 0, btVector3(0, -0.5f, 0), false);
        add(box, 1, btVector3(0, 3, 0), false);
        add(box, 0, btVector3(0, 0.5f, 0), true);     // parked under the falling box
        add(box, 0, btVector3(5, 0.5f, 0), true);     // parked, then moved, then parked
        add(box, 0, btVector3(-5, 0.5f, 0), true);    // turning
        add(box, 0, btVector3(0, 3000, 0), true);     // parked far away
    }
    void step(int n) {
        btRigidBody& moved = *bodies[3];
        if (n == 30) {
            btTransform t = moved.getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0.25f, 0, 0));
            moved.setWorldTransform(t);  // moved by game code: Bullet works out its velocity
        }
        if (n == 60) {
            btTransform t = moved.getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, 0.5f));
            moved.setWorldTransform(t);
            moved.setInterpolationWorldTransform(t);  // placed: no velocity
        }
        if (n == 45) bodies[5]->setLinearVelocity(btVector3(1, 0, 0));  // overwritten by the next save
        btRigidBody& turning = *bodies[4];
        btTransform t = turning.getWorldTransform();
        t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.01f * static_cast<float>(n)));
        turning.setWorldTransform(t);
        s.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
};

std::vector<unsigned char> bytesOf(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
}

// Everything a step leaves that later steps or the game read, as bits.
template <class World> std::vector<unsigned char> state(Scene<World>& scene) {
    std::vector<unsigned char> out;
    auto put = [&](const std::vector<unsigned char>& b) { out.insert(out.end(), b.begin(), b.end()); };
    auto indexOf = [&](const void* client) {
        for (std::size_t i = 0; i < scene.bodies.size(); ++i)
            if (scene.bodies[i].get() == client) return static_cast<int>(i);
        return -1;
    };
    for (const auto& rb : scene.bodies) {
        for (int r = 0; r < 3; ++r) put(bytesOf(rb->getWorldTransform().getBasis()[r].m_floats, 12));
        put(bytesOf(rb->getWorldTransform().getOrigin().m_floats, 12));
        put(bytesOf(rb->getLinearVelocity().m_floats, 12));
        put(bytesOf(rb->getAngularVelocity().m_floats, 12));
        const auto* proxy = static_cast<const btDbvtProxy*>(rb->getBroadphaseHandle());
        put(bytesOf(proxy->m_aabbMin.m_floats, 12));
        put(bytesOf(proxy->m_aabbMax.m_floats, 12));
        put(bytesOf(&proxy->stage, sizeof proxy->stage));
        const int state = rb->getActivationState();
        put(bytesOf(&state, sizeof state));
    }
    const btDbvtBroadphase& bp = scene.s.broadphase;
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage)
        for (const btDbvtProxy* p = bp.m_stageRoots[stage]; p; p = p->links[1]) {
            const int i = indexOf(p->m_clientObject);
            put(bytesOf(&i, sizeof i));
        }
    const auto& pairs = scene.s.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const int a = indexOf(pairs[i].m_pProxy0->m_clientObject), b = indexOf(pairs[i].m_pProxy1->m_clientObject);
        put(bytesOf(&a, sizeof a));
        put(bytesOf(&b, sizeof b));
    }
    put(bytesOf(&bp.m_updates_call, sizeof bp.m_updates_call));
    return out;
}

// The world that leaves still kinematic bodies alone steps exactly as Bullet's own: the same
// poses, velocities, boxes, stage lists and pairs, bit for bit, through parking, moves and a
// velocity set by hand.
TEST(StillBodiesWorld, StepsAsBulletDoes) {
    Scene<btDiscreteDynamicsWorld> bullet;
    Scene<engine::StillBodiesWorld> still;
    for (int n = 0; n < 90; ++n) {
        bullet.step(n);
        still.step(n);
        ASSERT_EQ(state(bullet), state(still)) << "step " << n;
    }
    // The moved body took the velocity of its move, and the falling box came to rest on the parked one.
    EXPECT_GT(bullet.bodies[1]->getWorldTransform().getOrigin().y(), 1.0f);
}

}  // namespace
