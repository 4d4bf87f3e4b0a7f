#include <cmath>

#include "../driving/DriverControlsFixture.h"
#include "autopilot/Autopilot.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

// A truck with its trailer on a straight road along +z: a two-lane carriageway (3.5 m lanes, so
// the right lane's middle runs at x = +1.75) that narrows to one lane before a bay on its line.
struct AutopilotLane : DriverControlsFixture {
    static constexpr float kTwoLanesEnd = 300.0f;
    static constexpr float kBayCentre = 400.0f;
    static constexpr float kBayLength = 24.0f;

    GameObject* rig = nullptr;
    autopilot::Autopilot* pilot = nullptr;

    void build() {
        road(7.0f, 460.0f);
        std::vector<navigation::WaypointListItem> network;
        for (int i = 0; i * 25.0f <= kBayCentre; ++i) {
            navigation::WaypointListItem w;
            w.index = i;
            w.position = {0.0f, 0.0f, i * 25.0f};
            w.speed = 60.0f;
            w.lanes = w.position.z < kTwoLanesEnd ? 2 : 1;
            w.laneDistance = 3.5f;
            w.next = -1;
            if (i > 0) network.back().next = i;
            network.push_back(w);
        }
        GameObject* finderObject = engine.world().createObject("PathFinder");
        auto* finder = finderObject->addComponent<navigation::PathFinder>();
        navigation::PathFinder::path = network;

        rig = truck("peperbelt386", {0.0f, 0.3f, 2.0f});
        ASSERT_NE(rig, nullptr);
        engine.stepSeconds(1.0);  // on its wheels
        finder->beginMission(0, static_cast<int>(network.size()) - 1, rig);

        GameObject* bay = engine.world().createObject("Bay");
        bay->transform().setPosition({0.0f, 0.0f, kBayCentre});
        bay->transform().setLocalScale({4.0f, 3.0f, kBayLength});
        pilot = rig->addComponent<autopilot::Autopilot>();
        pilot->pathFinder = finder;
        pilot->parkingBox = bay;
    }
};

// On the two-lane stretch the rig runs in the middle of the right lane, trailer too, not on the
// line between the lanes; it moves back onto the line where the road narrows and stops in the bay.
TEST_F(AutopilotLane, KeepsTheRightLaneOnTwoLanesAndStillParks) {
    build();
    GameObject* trailer = nullptr;
    for (Rigidbody* body : engine.world().findObjectsOfType<Rigidbody>(false))
        if (body->gameObject().name().find("Trailer") != std::string::npos) trailer = &body->gameObject();
    ASSERT_NE(trailer, nullptr);
    float worstTruck = 0.0f, worstTrailer = 0.0f;
    int inLane = 0;
    for (int i = 0; i < 60 * 90 && !pilot->follower().stopped(); ++i) {
        engine.stepFrames(1);
        const vec3 front = rig->transform().position();
        // From well past the start to the end of the two lanes, allowing for the move back.
        if (front.z > 80.0f && front.z < kTwoLanesEnd - 45.0f) {
            ++inLane;
            worstTruck = std::max(worstTruck, std::abs(front.x - 1.75f));
            worstTrailer = std::max(worstTrailer, std::abs(trailer->transform().position().x - 1.75f));
        }
    }
    EXPECT_GT(inLane, 60) << "drove along the two lanes";
    EXPECT_LT(worstTruck, 0.35f) << "the truck's front keeps to the right lane's middle";
    EXPECT_LT(worstTrailer, 0.5f) << "and its trailer follows it there";
    EXPECT_TRUE(pilot->follower().stopped());
    const vec3 front = rig->transform().position();
    EXPECT_LT(std::abs(front.x), 0.5f) << "parked on the bay's line";
    EXPECT_NEAR(front.z, kBayCentre + kBayLength * 0.5f - autopilot::kBayStopMargin, 1.5f) << "at the bay's far end";
}

// The course is built again only when what it is made of changes: a bay that moves while the
// route stays moves the course's end with it in the next frame.
TEST_F(AutopilotLane, TheCourseFollowsABayThatMoves) {
    build();
    engine.stepFrames(30);
    const float farEnd = kBayCentre + kBayLength * 0.5f - autopilot::kBayStopMargin;
    ASSERT_FALSE(pilot->course().empty());
    EXPECT_NEAR(pilot->course().back().position.y, farEnd, 1e-3f);
    pilot->parkingBox.get()->transform().setPosition({0.0f, 0.0f, kBayCentre + 20.0f});
    engine.stepFrames(1);
    EXPECT_NEAR(pilot->course().back().position.y, farEnd + 20.0f, 1e-3f);
    engine.stepFrames(1);
    EXPECT_NEAR(pilot->course().back().position.y, farEnd + 20.0f, 1e-3f) << "and keeps it there";
}

}  // namespace
