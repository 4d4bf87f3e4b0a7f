#include <gtest/gtest.h>

#include <cmath>

#include "controls/camera/CameraFixture.h"
#include "controls/camera/DrivingCamera.h"
#include "controls/camera/RigFraming.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "shared/Layers.h"

using namespace engine;
using Mode = CameraMode;

namespace {

GameObject* box(World& w, Transform& parent, const char* name, vec3 centre, vec3 size, bool trigger = false) {
    GameObject* o = w.createObject(name, &parent);
    o->transform().setLocalPosition(centre);
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

// A truck of boxes as the templates build one (origin on the ground under the front bumper, +z
// forward), optionally pulling a box trailer on its coupling joint. The spawner-sized trigger must
// not count as part of the rig.
struct BoxRig {
    GameObject* truck = nullptr;
    GameObject* trailer = nullptr;
    GameObject* com = nullptr;

    BoxRig(World& w, float truckLength, float trailerLength, vec3 at = vec3(0.0f)) {
        truck = w.createObject("Truck");
        truck->transform().setPosition(at);
        truck->addComponent<Rigidbody>()->setKinematic(true);
        box(w, truck->transform(), "Cab", {0.0f, 1.9f, -1.1f}, {2.45f, 2.2f, 2.2f});
        box(w, truck->transform(), "Frame", {0.0f, 0.9f, -truckLength * 0.5f}, {1.9f, 0.3f, truckLength});
        box(w, truck->transform(), "CitySpawner", vec3(0.0f), {900.0f, 300.0f, 900.0f}, true);
        com = w.createObject("CoM", &truck->transform());
        com->transform().setLocalPosition({0.0f, 1.1f, -truckLength * 0.45f});
        w.createObject("DriverFrontPos", &truck->transform())->transform().setLocalPosition({-0.55f, 2.2f, -1.4f});
        if (trailerLength <= 0.0f) return;
        auto* joint = truck->addComponent<BallJoint>();
        joint->anchor = {0.0f, 1.2f, -truckLength + 2.0f};
        // In the garage the trailer rides as the truck's child.
        trailer = w.createObject("Trailer", &truck->transform());
        trailer->transform().setLocalPosition({0.0f, 0.0f, -truckLength + 3.0f});
        auto* body = trailer->addComponent<Rigidbody>();
        body->setKinematic(true);
        box(w, trailer->transform(), "Body", {0.0f, 2.6f, -trailerLength * 0.5f}, {2.5f, 2.8f, trailerLength});
        joint->setConnectedBody(body);
    }
};

}  // namespace

TEST_F(CameraFixture, ARigMeasuresFromTheTruckBumperToTheTrailerTail) {
    struct Case {
        const char* what;
        float truckLength, trailerLength;
        bool detachTrailer;
        float length, truckLength_;
    };
    const Case cases[] = {
        {"lone truck", 8.5f, 0.0f, false, 8.5f, 8.5f},
        {"trailer as the truck's child (garage)", 6.5f, 13.6f, false, 6.5f - 3.0f + 13.6f, 6.5f},
        {"trailer on the joint only (driving)", 6.5f, 13.6f, true, 6.5f - 3.0f + 13.6f, 6.5f},
    };
    for (const Case& c : cases) {
        BoxRig rig(world(), c.truckLength, c.trailerLength, {100.0f, 0.0f, 40.0f});
        rig.truck->transform().setEulerAngles({0.0f, 70.0f, 0.0f});
        if (c.detachTrailer) rig.trailer->transform().setParent(nullptr, true);
        const RigSize size = measureRig(*rig.truck);
        EXPECT_NEAR(size.front, 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(size.truckLength, c.truckLength_, 1e-3f) << c.what;
        EXPECT_NEAR(size.length, c.length, 1e-3f) << c.what;
        EXPECT_NEAR(size.truckHeight, 3.0f, 1e-3f) << c.what;
        EXPECT_NEAR(size.height, c.trailerLength > 0.0f ? 4.0f : 3.0f, 1e-3f) << c.what;
        world().destroy(rig.truck);
        if (rig.trailer) world().destroy(rig.trailer);
        frames(1);
    }
    GameObject* bare = world().createObject("Bare");
    EXPECT_TRUE(measureRig(*bare).empty()) << "no colliders, nothing to frame";
}

// The chase camera stands off a long rig further and higher than off a tow truck, off to the left
// so the tractor shows past its trailer, and looks at the tractor rather than the trailer.
TEST_F(CameraFixture, TheChaseCameraFramesEachRigByItsSize) {
    struct Shot {
        vec3 local;   // camera in the truck's frame
        vec3 lookAt;  // where its view axis comes down to cab height, truck frame
    };
    auto chase = [&](float truckLength, float trailerLength) {
        BoxRig rig(world(), truckLength, trailerLength, {50.0f, 0.0f, 50.0f});
        GameObject* camObject = world().createObject("Main Camera");
        camObject->addComponent<SceneCamera>()->fieldOfView = 40.0f;
        VehicleCameraController& cam = attachDrivingCamera(*camObject, *rig.truck);
        frames(2);
        cam.ChangeCamera();  // driver's seat
        cam.ChangeCamera();  // chase
        frames(240);
        EXPECT_EQ(cam.mode, Mode::SmoothFollow);
        const Transform& t = rig.truck->transform();
        const vec3 local = t.inverseTransformPoint(camObject->transform().position());
        const vec3 axis = glm::normalize(t.inverseTransformDirection(camObject->transform().forward()));
        // Where the view axis comes down to the height of the cab.
        const vec3 aim = local + axis * ((2.0f - local.y) / axis.y);
        world().destroy(camObject);
        world().destroy(rig.truck);
        if (rig.trailer) world().destroy(rig.trailer);
        frames(1);
        return Shot{local, aim};
    };
    const Shot tow = chase(8.5f, 0.0f);
    const Shot semi = chase(6.5f, 13.6f);

    EXPECT_NEAR(tow.local.x, 0.0f, 0.3f) << "straight behind a lone truck";
    EXPECT_LT(tow.local.z, -8.5f - 4.0f) << "behind its tail";
    EXPECT_GT(tow.local.y, 4.0f);

    EXPECT_LT(semi.local.z, tow.local.z - 5.0f) << "further back behind the longer rig";
    EXPECT_GT(semi.local.y, tow.local.y + 3.0f) << "and higher, to look over the trailer";
    EXPECT_LT(semi.local.x, -4.0f) << "off to the left";
    // Both look at the cab, not at the trailer.
    for (const Shot& s : {tow, semi}) {
        EXPECT_GT(s.lookAt.z, -6.5f) << s.lookAt.z;
        EXPECT_LT(s.lookAt.z, 1.0f) << s.lookAt.z;
        EXPECT_LT(std::abs(s.lookAt.x), 1.3f) << s.lookAt.x;
    }
}

namespace {

// A truck on open ground with a building (a static box) behind it, on the Scenery layer or not.
struct SceneryFixture : CameraFixture {
    PhysicsSystem physics{engine};
    BoxRig rig{world(), 8.5f, 0.0f, {0.0f, 0.0f, 0.0f}};
    VehicleCameraController* cam = nullptr;
    GameObject* building = nullptr;

    SceneryFixture() {
        GameObject* camObject = world().createObject("Main Camera");
        camObject->addComponent<SceneCamera>();
        cam = &attachDrivingCamera(*camObject, *rig.truck);
        frames(2);
    }

    void addBuilding(int layer, float z) {
        building = world().createObject("Building");
        building->setLayer(layer);
        building->transform().setPosition({0.0f, 5.0f, z});
        building->addComponent<BoxCollider>()->size = {30.0f, 10.0f, 4.0f};
    }
    vec3 camera() const { return cam->transform().position(); }
};

}  // namespace

TEST_F(SceneryFixture, OrbitAndChaseStayOutOfBuildingsWithoutShorteningTheirDistance) {
    for (Mode mode : {Mode::MouseOrbit, Mode::SmoothFollow}) {
        while (cam->mode != mode) cam->ChangeCamera();
        frames(240);
        const vec3 free = camera();
        const float orbitDistance = cam->orbitSettings.distance;
        ASSERT_LT(free.z, -12.0f);

        // A wall across the wanted place: the camera stands in front of it, between it and the truck.
        addBuilding(shared::layers::Scenery, free.z);
        frames(3);
        EXPECT_GT(camera().z, free.z + 1.5f) << int(mode);
        EXPECT_LT(camera().z, -8.5f) << "still behind the truck, mode " << int(mode);
        EXPECT_NEAR(cam->orbitSettings.distance, orbitDistance, 1e-4f);
        if (mode == Mode::MouseOrbit) {
            EXPECT_NEAR(glm::length(cam->difToLerp), cam->m_orbitDistance, 0.05f) << "the orbit keeps its offset";
        }

        // The building goes: the camera is back where it wanted to be.
        world().destroy(building);
        frames(3);
        EXPECT_NEAR(glm::distance(camera(), free), 0.0f, 0.05f) << int(mode);

        // Other layers (ground, traffic, the truck itself) do not push it.
        addBuilding(shared::layers::Default, free.z);
        frames(3);
        EXPECT_NEAR(glm::distance(camera(), free), 0.0f, 0.05f) << int(mode);
        world().destroy(building);
        frames(1);
    }
}
