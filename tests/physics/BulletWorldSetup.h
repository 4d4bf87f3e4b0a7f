#pragma once

#include <btBulletDynamicsCommon.h>

namespace testing_physics {

// One Bullet world as the physics builds it, with its parts kept alive.
template <class World> struct BulletWorldSetup {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace testing_physics
