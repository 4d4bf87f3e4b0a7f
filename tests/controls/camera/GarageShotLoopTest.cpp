/*
 * Runs the garage's looping camera shots against simulated time and checks when each begins, where
 * it places the camera and how it moves. The fixture hangs the camera on a truck's root; each test
 * picks the menu or the driving mode, steps frames and watches `mode`, `m_prevMode`, the camera's
 * transform or the `changePositionTruck` flag. The tests that count the flag clear it after each
 * sighting, so that one raise can be told from the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/camera/CameraMode.h"
#include "controls/camera/CameraFixture.h"

using namespace engine;
using Mode = CameraMode;

namespace {

struct GarageFixture : CameraFixture {
    StandInTruck truck{world(), vec3(40.0f, 0.0f, 25.0f)};
    VehicleCameraController* cam = nullptr;

    GarageFixture() {
        // With the truck off the origin and turned by 30 degrees, its local and world coordinates
        // differ, so a pose set in the wrong space cannot pass.
        truck.root->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        // The garage hangs the main camera on the truck it shows.
        cam = makeVehicleCamera(&truck.root->transform());
        cam->transform().setPosition({0.0f, 20.0f, 0.0f});
        cam->target = truck.com;
        cam->targetFixedPosition = truck.seat;
        frames(3);  // the garage opens a moment after the scene
    }
};

struct Change {
    double at;
    Mode mode;
};

}  // namespace

TEST_F(GarageFixture, ShotsLoopInOrderWithTheirDurationsAndRaiseChangePositionTruckAtEveryStep) {
    cam->SetMenuCameraMode();
    const double t0 = engine.time().time;
    std::vector<Change> changes{{t0, Mode::Rotate}};
    std::vector<double> raised;
    Mode seen = cam->mode;
    while (engine.time().time < t0 + 60.0) {
        // Checked before the frame runs, so a flag already up at the start counts at 0.0.
        if (cam->changePositionTruck) {
            raised.push_back(engine.time().time - t0);
            cam->changePositionTruck = false;  // as the garage menu does
        }
        frames(1);
        if (cam->mode != seen) {
            seen = cam->mode;
            changes.push_back({engine.time().time, seen});
        }
    }

    // The shots last 20, 10, 3.5 and 6 seconds, so a lap is 39.5. The 60 second run just takes in
    // the second lap's first step, at 39.5 + 20 = 59.5.
    const Change expected[] = {{0.0, Mode::Rotate},     {20.0, Mode::FrontZoom}, {30.0, Mode::FrontZoom2},
                               {33.5, Mode::Side},      {39.5, Mode::Rotate},    {59.5, Mode::FrontZoom}};
    ASSERT_EQ(changes.size(), std::size(expected));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].mode, expected[i].mode) << "shot " << i;
        EXPECT_NEAR(changes[i].at - t0, expected[i].at, 2.0 * kFrame) << "shot " << i;
    }
    // Once when the truck is shown, then at every step of the loop.
    const double steps[] = {0.0, 20.0, 30.0, 33.5, 39.5, 59.5};
    ASSERT_EQ(raised.size(), std::size(steps));
    for (std::size_t i = 0; i < raised.size(); ++i) EXPECT_NEAR(raised[i], steps[i], 2.0 * kFrame) << "step " << i;
}

TEST_F(GarageFixture, EveryShotStartsAtItsPoseOnTheTruckRoot) {
    struct Pose {
        Mode mode;
        vec3 localPosition;
        bool hasRotation;
        vec3 localEuler;
    };
    const Pose poses[] = {
        {Mode::Rotate, {11.0f, 7.0f, 9.0f}, false, {}},
        {Mode::FrontZoom, {5.0f, 1.5f, 6.0f}, true, {0.0f, 210.0f, 0.0f}},
        {Mode::FrontZoom2, {-0.239f, 1.28f, 6.0f}, true, {0.0f, 180.0f, 0.0f}},
        {Mode::Side, {1.89f, 1.49f, 3.0f}, true, {0.0f, 180.0f, 0.0f}},
    };
    cam->SetMenuCameraMode();
    std::size_t next = 0;
    Mode prev = cam->m_prevMode;
    // Side, the last pose, begins after 20 + 10 + 3.5 = 33.5 seconds, so 40 seconds of frames are
    // enough.
    for (int frame = 0; frame < 60 * 40 && next < std::size(poses); ++frame) {
        frames(1);
        if (cam->m_prevMode == prev) continue;
        prev = cam->m_prevMode;
        const Pose& p = poses[next++];
        ASSERT_EQ(cam->mode, p.mode);
        // The shot's own step has run once already: a frame of movement.
        EXPECT_EQ(cam->transform().parent(), &truck.root->transform()) << int(p.mode);
        // Rotate moves fastest: about 14.2 m out from the root, 5 degrees a second is roughly 0.02
        // m a frame, within the 0.05 allowed.
        EXPECT_LT(glm::distance(cam->transform().localPosition(), p.localPosition), 0.05f) << int(p.mode);
        // Rotate has no fixed rotation to compare, because it turns to look at the centre of mass.
        if (p.hasRotation) {
            EXPECT_LT(math::angleBetween(cam->transform().localRotation(), math::fromEuler(p.localEuler)), 0.5f)
                << int(p.mode);
        }
    }
    EXPECT_EQ(next, std::size(poses));
}

TEST_F(GarageFixture, ShotsMoveAsTheyShould) {
    cam->SetMenuCameraMode();
    frames(2);
    // Rotate: round the truck at 5 degrees a second, looking at the centre of mass.
    const vec3 root = truck.root->transform().position();
    const vec3 a = cam->transform().position() - root;
    frames(60);
    const vec3 b = cam->transform().position() - root;
    const float turned = glm::degrees(std::acos(glm::dot(glm::normalize(vec2(a.x, a.z)), glm::normalize(vec2(b.x, b.z)))));
    // About the camera's own (tilted) up axis, so a little more than 5 degrees seen from above.
    EXPECT_NEAR(turned, 5.5f, 0.5f);
    EXPECT_NEAR(glm::length(b), glm::length(a), 1e-3f) << "round the truck root";
    const vec3 toTarget = glm::normalize(truck.com->transform().position() - cam->transform().position());
    EXPECT_GT(glm::dot(cam->transform().forward(), toTarget), 0.999f);

    // FrontZoom2 slides across the front at 0.5 m/s towards x = 2; Side along it at 0.4 m/s.
    cam->mode = Mode::FrontZoom2;
    // One frame to take the starting pose and 60 for a second of movement; the tolerance covers
    // the step the first frame adds, about 0.008 m.
    frames(61);
    EXPECT_NEAR(cam->transform().localPosition().x, -0.239f + 0.5f, 0.02f);
    cam->mode = Mode::Side;
    frames(61);
    EXPECT_NEAR(cam->transform().localPosition().z, 3.0f + 0.4f, 0.02f);
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 181.0f, 0.1f) << "turns 1 degree a second towards 200";
}

TEST_F(GarageFixture, ChangeCameraDuringTheShotsCountsUpToAModeWithoutAStep) {
    cam->SetMenuCameraMode();
    frames(2);
    const Mode expected[] = {Mode::FrontZoom, Mode::FrontZoom2, Mode::Side, static_cast<Mode>(7)};
    for (Mode m : expected) {
        cam->ChangeCamera();
        EXPECT_EQ(cam->mode, m);
        frames(1);
    }
    const vec3 parked = cam->transform().position();
    // Longer than the longest shot, 20 seconds, so a loop still stepping would have changed the
    // mode by now.
    seconds(30.0);
    EXPECT_EQ(cam->mode, static_cast<Mode>(7)) << "the loop leaves a mode without a shot alone";
    EXPECT_EQ(cam->transform().position(), parked);
}

TEST_F(GarageFixture, WhileDrivingTheLoopOnlyRaisesTheFlagEveryFiveSeconds) {
    cam->SetPlayCameraMode();
    frames(1);
    // Drops a flag raised before the count begins.
    cam->changePositionTruck = false;
    int raised = 0;
    for (int frame = 0; frame < 60 * 21; ++frame) {
        frames(1);
        EXPECT_EQ(cam->mode, Mode::MouseOrbit);
        if (cam->changePositionTruck) {
            ++raised;
            cam->changePositionTruck = false;
        }
    }
    // Raises 5 seconds apart fit four times into 21 seconds; the spare second keeps the fourth,
    // near 20, clear of the end.
    EXPECT_EQ(raised, 4);
}
