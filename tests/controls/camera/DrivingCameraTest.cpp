/*
 * Checks the driving camera's behaviour by number: the key cycle through orbit, driver's seat and
 * chase, where each view settles, how drags turn it, and the clip planes and cull distances it
 * sets on its scene camera. Most tests start from a truck whose camera has already gone from
 * garage to drive, then feed keys or drags frame by frame and compare the camera with the truck's
 * centre of mass or seat. Orbit and chase ease towards their goal, so those tests let frames pass
 * before measuring, while the seat angles are read straight after a drag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "controls/camera/CameraClipping.h"
#include "controls/camera/CameraFixture.h"
#include "controls/camera/DrivingCamera.h"
#include "platform/core/Quality.h"

using namespace engine;
using Mode = CameraMode;

namespace {

// A truck in the garage with the camera on its root, then a drive started as the game does:
// orbit mode, camera detached from the truck.
struct DrivingFixture : CameraFixture {
    // Standing away from the origin makes a mix-up of local and world positions show up in the
    // distances.
    StandInTruck truck{world(), vec3(10.0f, 0.0f, -20.0f)};
    VehicleCameraController* cam = nullptr;
    std::vector<bool> cabCalls;

    DrivingFixture() {
        cam = makeVehicleCamera(&truck.root->transform());
        cam->transform().setLocalPosition({4.0f, 3.0f, 8.0f});
        cam->target = truck.com;
        cam->targetFixedPosition = truck.seat;
        VehicleCameraController::vehicleCabineController = [this](bool high) { cabCalls.push_back(high); };
        frames(1);
        cam->SetMenuCameraMode();
        frames(30);
        // The mode is switched before ControlParent is called, because a camera still in a garage
        // mode such as Rotate would stay attached to the truck.
        cam->SetPlayCameraMode();
        cam->ControlParent();
        frames(1);
    }

    // The key goes down in one frame and up in the next, so that every call counts as a new press
    // and moves the cycle by exactly one mode.
    void pressCameraKey() {
        feeder.feed = [](Input& in) { in.pressKey(Key::C); };
        frames(1);
        feeder.feed = [](Input& in) { in.releaseKey(Key::C); };
        frames(1);
        feeder.feed = nullptr;
    }

    // Holds the pointer and moves it by `step` pixels a frame for `count` frames, then holds it
    // still for `hold` frames before letting go.
    void drag(vec2 from, vec2 step, int count, int hold = 0) {
        // The callbacks hold this local by reference, so feed must be cleared before the function
        // returns.
        vec2 p = from;
        feeder.feed = [&p](Input& in) { in.pointerDown(0, p); };
        frames(1);
        for (int i = 0; i < count; ++i) {
            p += step;
            feeder.feed = [&p](Input& in) { in.pointerMove(p); };
            frames(1);
        }
        // Without a callback no event arrives, so the pointer stays down and still while a damped
        // view catches up.
        feeder.feed = nullptr;
        frames(hold);
        feeder.feed = [&p](Input& in) { in.pointerUp(0, p); };
        frames(1);
        feeder.feed = nullptr;
    }

    SceneCamera& sceneCamera() { return *cam->getComponent<SceneCamera>(); }
    vec3 seatPosition() const { return truck.seat->transform().position(); }
};

}  // namespace

TEST_F(DrivingFixture, TheCameraKeyCyclesOrbitSeatChaseAndSwitchesTheCab) {
    ASSERT_EQ(cam->mode, Mode::MouseOrbit);
    EXPECT_EQ(cam->transform().parent(), nullptr) << "the drive starts detached from the truck";

    struct Step {
        Mode mode;
        bool cabHigh;
        float nearClip;
    };
    // The list starts from orbit, and its last row repeats the first to show that the cycle wraps
    // round.
    const Step cycle[] = {
        {Mode::Fixed, true, 0.1f},
        {Mode::SmoothFollow, false, 1.0f},
        {Mode::MouseOrbit, false, 1.0f},
        {Mode::Fixed, true, 0.1f},
    };
    for (const Step& s : cycle) {
        // Emptied before each press so that the size check proves one cab call per switch, even
        // from chase to orbit, where the value stays false.
        cabCalls.clear();
        pressCameraKey();
        EXPECT_EQ(cam->mode, s.mode);
        ASSERT_EQ(cabCalls.size(), 1u) << int(s.mode);
        EXPECT_EQ(cabCalls[0], s.cabHigh) << int(s.mode);
        EXPECT_FLOAT_EQ(sceneCamera().nearClipPlane, s.nearClip) << int(s.mode);
        if (s.mode == Mode::Fixed) {
            EXPECT_LT(glm::distance(cam->transform().position(), seatPosition()), 1e-3f) << "in the driver's seat";
        }
    }
}

TEST_F(DrivingFixture, ChaseSettlesBehindAndAboveTheTruck) {
    // Two presses are needed: the first leads from orbit to the seat, the second to the chase
    // view.
    pressCameraKey();
    pressCameraKey();
    ASSERT_EQ(cam->mode, Mode::SmoothFollow);
    truck.root->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    // Time for the chase to swing round from its old place and come to rest.
    seconds(6.0);
    const vec3 com = truck.com->transform().position();
    const vec3 offset = cam->transform().position() - com;
    EXPECT_NEAR(glm::length(vec2(offset.x, offset.z)), 10.0f, 0.05f);
    EXPECT_NEAR(offset.x, -10.0f, 0.2f) << "behind a truck facing +x";
    EXPECT_NEAR(offset.y, 5.0f, 0.1f);
    // The chase looks at a point 2.5 above the centre of mass. A dot product above 0.9999 allows
    // an error of about 0.8 degrees.
    const vec3 look = glm::normalize(com + vec3(0.0f, 2.5f, 0.0f) - cam->transform().position());
    EXPECT_GT(glm::dot(cam->transform().forward(), look), 0.9999f);
}

TEST_F(DrivingFixture, ChaseSurvivesAPausedFrame) {
    pressCameraKey();
    pressCameraKey();
    // A time scale of 0 gives frames of zero length, where smoothing that divides by the frame
    // time would produce NaN. One normal frame follows, because a NaN kept in the camera's state
    // would still show up then.
    engine.time().timeScale = 0.0f;
    frames(3);
    engine.time().timeScale = 1.0f;
    frames(1);
    const vec3 p = cam->transform().position();
    EXPECT_FALSE(glm::any(glm::isnan(p)));
}

TEST_F(DrivingFixture, AReleasedOrbitKeepsItsOffsetAndSwingsWithTheTruck) {
    drag({640, 360}, {12, 0}, 20);
    frames(5);
    const vec3 com = truck.com->transform().position();
    const vec3 before = cam->transform().position() - com;
    EXPECT_NEAR(glm::length(before), 10.0f, 0.05f);
    frames(30);
    EXPECT_LT(glm::distance(cam->transform().position() - com, before), 1e-3f) << "released: the view stays";

    // Turn the truck 90 degrees about its centre of mass.
    Transform& root = truck.root->transform();
    // Turning about the centre of mass leaves that point where it was, so the whole change in the
    // offset comes from the orbit following the truck's heading.
    root.rotateAround(com, math::kUp, 90.0f);
    frames(1);
    const vec3 after = cam->transform().position() - truck.com->transform().position();
    const vec3 expected = math::angleAxis(90.0f, math::kUp) * before;
    EXPECT_LT(glm::distance(after, expected), 1e-2f);
    const vec3 toTarget = glm::normalize(-after);
    EXPECT_GT(glm::dot(cam->transform().forward(), toTarget), 0.9999f);
}

TEST_F(DrivingFixture, OrbitDragTurnsAndKeepsItsPitchLimits) {
    const float yaw0 = cam->transform().eulerAngles().y;
    // 5 degrees a frame of drag, reached through damping while the finger stays down.
    drag({640, 360}, {12, 0}, 30, 240);
    // The drag adds up to 30 x 5 = 150 degrees. Taking the shortest difference keeps the result
    // right if the yaw passes 360 on the way.
    EXPECT_NEAR(math::deltaAngle(yaw0, cam->transform().eulerAngles().y), 150.0f, 0.5f);
    // Sixty frames could turn the view by 300 degrees, so it is the limit that stops it, not the
    // end of the drag.
    drag({640, 360}, {0, -12}, 60, 240);  // pointer down the screen: the view tips down, to 80 at most
    EXPECT_NEAR(math::deltaAngle(0.0f, cam->transform().eulerAngles().x), 80.0f, 0.5f);
    drag({640, 360}, {0, 12}, 60, 240);  // and up, to -20 at most
    EXPECT_NEAR(math::deltaAngle(0.0f, cam->transform().eulerAngles().x), -20.0f, 0.5f);
    // A pitch of -20 can also be read as 340. Clamped in that form it would land on 80, so a short
    // second drag from the limit must stay at -20.
    drag({640, 360}, {0, 12}, 2, 240);
    EXPECT_NEAR(math::deltaAngle(0.0f, cam->transform().eulerAngles().x), -20.0f, 0.5f)
        << "a view tipped up must not jump to the lower limit";
}

// One drag in the seat view and the state expected after it: step and frames describe the drag,
// yaw and pitch are in degrees, and desvioX is the lean from 0 to 1.
struct LookCase {
    const char* what;
    vec2 step;
    int frames;
    float yaw, pitch, desvioX;
};

TEST_F(DrivingFixture, DriversSeatLookAroundClampsAndLeansOverTheLeftShoulder) {
    pressCameraKey();
    ASSERT_EQ(cam->mode, Mode::Fixed);
    // The rows build on each other, each starting where the last one ended. At 5 degrees a frame,
    // 60 frames left would be -300 but stop at -180; 18 frames back give -90, and 9 left again
    // give -135. The lean grows from 0 at -90 to 1 at -180, hence 0.5 at -135. To the right the
    // yaw stops at 110, and the pitch stays between -40 and 70.
    const LookCase cases[] = {
        {"far left", {-8, 0}, 60, -180.0f, 0.0f, 1.0f},
        {"back to -90", {8, 0}, 18, -90.0f, 0.0f, 0.0f},
        {"half way back", {-8, 0}, 9, -135.0f, 0.0f, 0.5f},
        {"far right", {8, 0}, 80, 110.0f, 0.0f, 0.0f},
        {"up", {0, 8}, 40, 110.0f, -40.0f, 0.0f},
        {"down", {0, -8}, 60, 110.0f, 70.0f, 0.0f},
    };
    for (const LookCase& c : cases) {
        drag({640, 360}, c.step, c.frames);
        EXPECT_NEAR(cam->newEulerAngles.x, c.yaw, 1e-3f) << c.what;
        EXPECT_NEAR(cam->newEulerAngles.y, c.pitch, 1e-3f) << c.what;
        EXPECT_NEAR(cam->desvioX, c.desvioX, 1e-4f) << c.what;
        const vec3 seat = seatPosition();
        // A full lean moves the camera 1.2 units to the seat's left, so half a lean moves it 0.6.
        const vec3 expected = seat - truck.seat->transform().right() * c.desvioX * 1.2f;
        EXPECT_LT(glm::distance(cam->transform().position(), expected), 1e-3f) << c.what;
    }
}

// In the seat only the direction of the movement counts, not its length: five frames give 5 x 5 =
// 25 degrees whether the pointer moves 1 or 60 pixels in each.
TEST_F(DrivingFixture, DriversSeatTurnsTheSameAnglePerFrameForFastAndSlowDrags) {
    pressCameraKey();
    const float speeds[] = {1.0f, 3.0f, 60.0f};
    for (float s : speeds) {
        // Angles persist between drags, so without this the second speed would end at -50.
        cam->newEulerAngles = vec2(0.0f);
        drag({640, 360}, {-s, 0}, 5);
        EXPECT_NEAR(cam->newEulerAngles.x, -25.0f, 1e-3f) << s << " px a frame";
    }
}

TEST_F(DrivingFixture, ADragOnAHudControlDoesNotTurnTheSeatView) {
    pressCameraKey();
    // Reports the pointer as being over a control for the whole drag, which would otherwise turn
    // the view by up to 5 degrees a frame.
    VehicleCameraController::pointerOverUI = [] { return true; };
    drag({100, 100}, {-10, 4}, 20);
    EXPECT_EQ(cam->newEulerAngles, vec2(0.0f));
    frames(60);
    EXPECT_LT(math::angleBetween(cam->transform().rotation(), truck.seat->transform().rotation()), 0.01f);
}

TEST_F(DrivingFixture, TheSeatViewFollowsTheSeatAsTheTruckTurns) {
    pressCameraKey();
    // The seat is a child of the truck, so turning the root both moves and rotates it, and the
    // free camera has to follow in both.
    truck.root->transform().setEulerAngles({0.0f, 45.0f, 0.0f});
    frames(120);
    EXPECT_LT(glm::distance(cam->transform().position(), seatPosition()), 1e-3f);
    EXPECT_LT(math::angleBetween(cam->transform().rotation(), truck.seat->transform().rotation()), 0.1f);
}

TEST_F(CameraFixture, ControlParentOnlyDetachesFromTheTrucksRoot) {
    StandInTruck truck(world(), vec3(5.0f, 0.0f, 5.0f));
    GameObject* elsewhere = world().createObject("Rig");
    elsewhere->transform().setPosition({1.0f, 2.0f, 3.0f});
    struct Case {
        const char* what;
        Transform* parent;
        Mode mode;
        bool detached;
    };
    // Detaching takes both conditions: the parent is the truck's own root, and the mode is a
    // driving one. Each of the other rows breaks at least one of them.
    const Case cases[] = {
        {"on the truck root while driving", &truck.root->transform(), Mode::MouseOrbit, true},
        {"on the truck root in the seat view", &truck.root->transform(), Mode::Fixed, true},
        {"on the garage pivot", &truck.menuPivotChild->transform(), Mode::MouseOrbit, false},
        {"on another rig", &elsewhere->transform(), Mode::MouseOrbit, false},
        {"on the truck root in a garage shot", &truck.root->transform(), Mode::Rotate, false},
        {"on the truck root in the last garage shot", &truck.root->transform(), Mode::Side, false},
        {"already free", nullptr, Mode::MouseOrbit, false},
    };
    for (const Case& c : cases) {
        GameObject* camObject = world().createObject("Camera", c.parent);
        camObject->transform().setLocalPosition({2.0f, 3.0f, 4.0f});
        auto* cam = camObject->addComponent<VehicleCameraController>();
        // The centre of mass is the only link to the truck set here, so the root has to be found
        // from it.
        cam->target = truck.com;
        cam->mode = c.mode;
        // Compared in world space, since the camera must not jump when its parent is removed.
        const vec3 before = camObject->transform().position();
        cam->ControlParent();
        EXPECT_EQ(camObject->transform().parent(), c.detached ? nullptr : c.parent) << c.what;
        EXPECT_LT(glm::distance(camObject->transform().position(), before), 1e-4f) << c.what;
        camObject->destroy();
        frames(1);
    }
}

TEST_F(CameraFixture, FarClipFollowsPlatformAndQualityLevel) {
    struct Case {
        VXPlatformTarget platform;
        int level;
        float far;
    };
    // The steps on phones, tablets and the Windows store are 350 for levels 0 and 1, 450 for 2 and
    // 3, and 600 for 4, 5 and automatic. The desktop rows get 2000 at both the lowest level and
    // level 5.
    const Case cases[] = {
        {VXPlatformTarget::Android_GooglePlay, 0, 350.0f}, {VXPlatformTarget::Android_GooglePlay, 1, 350.0f},
        {VXPlatformTarget::Apple_iOS, 2, 450.0f},          {VXPlatformTarget::Android_Amazon, 3, 450.0f},
        {VXPlatformTarget::Android_GooglePlay, 4, 600.0f}, {VXPlatformTarget::Windows_Store, 5, 600.0f},
        {VXPlatformTarget::Android_GooglePlay, Quality::kAutomatic, 600.0f},
        {VXPlatformTarget::Linux_Desktop, 0, 2000.0f},     {VXPlatformTarget::Apple_MacOSX, 5, 2000.0f},
    };
    for (const Case& c : cases) {
        // Platform and level are in place before the camera is created, so its very first frame
        // already has to show the right plane.
        VXBuildConfig::BUILD_PLATFORM = c.platform;
        engine.quality().setLevel(c.level);
        VehicleCameraController* cam = makeVehicleCamera();
        frames(1);
        const SceneCamera& sc = *cam->getComponent<SceneCamera>();
        EXPECT_FLOAT_EQ(sc.farClipPlane, c.far) << "platform " << int(c.platform) << " level " << c.level;
        EXPECT_FLOAT_EQ(sc.nearClipPlane, 1.0f);
        cam->gameObject().destroy();
        frames(1);
    }
    // Level 7 matches no step, so the distance passed in as the last argument comes back
    // unchanged.
    EXPECT_FLOAT_EQ(drivingFarClip(true, 7, 123.0f), 123.0f) << "levels above 6 keep the plane";
}

TEST_F(CameraFixture, LayerGroupsBecomeTheCamerasPerLayerDrawDistances) {
    VehicleCameraController* cam = makeVehicleCamera();
    // Five different distances, so that two groups swapped by mistake cannot go unnoticed. They
    // are set before the first frame, after which the layers are read.
    cam->muitoPerto = 40.0f;
    cam->perto = 80.0f;
    cam->media = 150.0f;
    cam->longe = 300.0f;
    cam->muitoLonge = 900.0f;
    frames(1);
    const auto& d = cam->getComponent<SceneCamera>()->layerCullDistances;
    // Every layer is checked, including those in no group, which must stay at 0.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        float expected = 0.0f;
        switch (layer) {
            case 10: case 29: expected = 150.0f; break;
            case 27: expected = 300.0f; break;
            case 28: expected = 80.0f; break;
            case 30: expected = 40.0f; break;
            case 31: expected = 900.0f; break;
            default: break;
        }
        EXPECT_FLOAT_EQ(d[layer], expected) << "layer " << layer;
    }
}

TEST_F(CameraFixture, AttachDrivingCameraAimsAtTheNamedChildrenAndStartsInOrbit) {
    StandInTruck truck(world(), vec3(0.0f));
    GameObject* camObject = world().createObject("Main Camera", &truck.root->transform());
    // The camera starts under the truck without a SceneCamera; attaching has to add one and also
    // free it from the truck.
    VehicleCameraController& cam = attachDrivingCamera(*camObject, *truck.root);
    EXPECT_EQ(cam.target.get(), truck.com);
    EXPECT_EQ(cam.targetFixedPosition.get(), truck.seat);
    EXPECT_EQ(cam.mode, Mode::MouseOrbit);
    EXPECT_EQ(camObject->transform().parent(), nullptr);
    EXPECT_NE(camObject->getComponent<SceneCamera>(), nullptr);
    frames(2);
    const vec3 offset = camObject->transform().position() - truck.com->transform().position();
    // At a distance of 10 and 12 degrees up, the offset is about -9.8 along z and 2.1 in height,
    // which the two looser limits below leave room for.
    EXPECT_NEAR(glm::length(offset), 10.0f, 1e-3f);
    EXPECT_LT(offset.z, -9.0f) << "behind the truck";
    EXPECT_GT(offset.y, 1.5f) << "12 degrees above";

    // A crate has none of the named children, so the camera falls back to aiming at the object
    // itself.
    GameObject* bare = world().createObject("Crate");
    GameObject* other = world().createObject("Other Camera");
    VehicleCameraController& fallback = attachDrivingCamera(*other, *bare);
    EXPECT_EQ(fallback.target.get(), bare);
    // The log was emptied when the fixture was built, so a count of exactly 2 also shows that
    // attaching to the complete truck reported nothing.
    EXPECT_EQ(Log::errorCount(), 2u) << "missing CoM and DriverFrontPos are reported";
}

// Uses a bare engine instead of the fixture, because the fixture always brings an input system.
TEST(VehicleCameraWithoutInput, FollowsTheSeatWhenNoInputSystemRuns) {
    Engine engine;
    Log::setPrintLevel(LogLevel::Off);
    StandInTruck truck(engine.world(), vec3(3.0f, 0.0f, 3.0f));
    GameObject* camObject = engine.world().createObject("Main Camera");
    camObject->addComponent<SceneCamera>();
    VehicleCameraController& cam = attachDrivingCamera(*camObject, *truck.root);
    engine.stepFrames(2);
    // With no input there is no key to press, so the switch from orbit to the seat is made by a
    // direct call.
    cam.ChangeCamera();
    engine.stepFrames(2);
    EXPECT_EQ(cam.mode, Mode::Fixed);
    EXPECT_LT(glm::distance(camObject->transform().position(), truck.seat->transform().position()), 1e-3f);
}
