#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "autopilot/PathFollower.h"
#include "autopilot/TrafficRules.h"
#include "platform/core/Component.h"

namespace engine {
class Engine;
class VehicleController;
}  // namespace engine
namespace navigation {
class PathFinder;
}
class TrafficSystem;
class TrafficSystemCar;

namespace autopilot {

inline constexpr float kMaxCruise = 80.0f / 3.6f;  // m/s, whatever the limit says
inline constexpr float kApproachSpeed = 4.0f;      // m/s on the way into the bay
inline constexpr float kBaySpeed = 2.5f;           // m/s inside it
inline constexpr float kBayStopMargin = 1.5f;      // front bumper this far short of the bay's far end

// Drives the truck it sits on along the current mission's route points (in the right-hand lane
// of a multi-lane carriageway), then into the destination's parking box, and stops there. Takes the wheel from the input reader. When the tank
// runs dry it stops, presses REFUEL NOW on the refuel panel and drives on once the pedals work.
class Autopilot : public engine::Component {
public:
    // Found in the scene when not set: the route finder and the objective spot's parking box.
    engine::Ref<navigation::PathFinder> pathFinder;
    engine::Ref<engine::GameObject> parkingBox;

    const PathFollower& follower() const { return follower_; }
    // The course of the last frame, scene x/z.
    const std::vector<CoursePoint>& course() const { return course_; }
    // The speed the traffic rules allowed in the last frame, m/s.
    float trafficCap() const { return trafficCap_; }

    void awake() override;
    void update() override;

private:
    // False when the course came out as in the last frame (most frames: it changes as guidance
    // passes a route point or the route changes).
    bool buildCourse();
    // The way into the destination's bay at the end of the course.
    void addBayCourse();
    void pressRefuelNow();
    // A debug line when the traffic rules bring the truck to a stop: `reason` is the traffic
    // rules' limitedBy (a car's index, -2 a red light), -1 once it drives on.
    void logWait(int reason, TrafficSystemCar* car);
    // The traffic around and the red lights on the route, for the traffic rules.
    void gatherTraffic();
    engine::GameObject* findParkingBox();

    engine::Ref<engine::VehicleController> vehicle_;
    PathFollower follower_;
    std::vector<CoursePoint> course_;
    std::vector<float> offsets_;  // metres right of the route's line, one per course point
    // What the last course was built from: the route's points with their lane offsets before
    // easing, and where the bay lies. The same inputs build the same course.
    struct CourseInputs {
        std::vector<CoursePoint> points;
        std::vector<float> offsets;
        bool fixedStart = false;
        const engine::GameObject* box = nullptr;
        glm::vec2 boxCentre{0.0f}, boxAxis{0.0f}, from{0.0f};
        float boxLength = 0.0f;
        bool operator==(const CourseInputs& o) const;
    };
    CourseInputs inputs_, builtFrom_;
    bool built_ = false;
    // A route point (stored frame) and the offset it was driven at.
    struct Driven {
        glm::vec3 position{0.0f};
        float offset = 0.0f;
    };
    Driven passed_{glm::vec3(std::nanf("")), 0.0f};  // the one guidance passed last
    Driven front_{glm::vec3(std::nanf("")), 0.0f};   // the first one still ahead
    engine::Ref<TrafficSystem> traffic_;
    // A scene without (active) traffic is searched again about once a second, not every frame.
    int trafficSearchWait_ = 0;
    std::uint64_t trafficSearchedAt_ = 0;  // world structure version of the last search that found none
    static constexpr float kGiveUpWaiting = 20.0f;  // s stopped behind one car before driving on
    std::vector<TrafficCar> cars_;
    std::vector<engine::Ref<TrafficSystemCar>> carRefs_;
    engine::Ref<TrafficSystemCar> heldBy_;
    float heldFor_ = 0.0f;
    std::vector<glm::vec2> redPoints_;
    float trafficCap_ = 0.0f;
    int waitReason_ = -1;  // logged last: -1 none, -2 a red light, 0 the car waitingFor_
    engine::Ref<TrafficSystemCar> waitingFor_;
    float frontAxle_ = 1.5f;
    float wheelbase_ = 4.0f;
};

// Sits in the scene that survives loads and gives every mission's truck an Autopilot once the
// mission is running (driving, with a truck handed to the route finder).
class AutopilotWatcher : public engine::Component {
public:
    void update() override;

private:
    // Looked up once per drive scene: a search of every object each frame costs more than the drive.
    engine::Ref<navigation::PathFinder> pathFinder_;
};

// Turns the autopilot on for this run: the mission running now and every later one.
void enableAutopilot(engine::Engine& engine);

}  // namespace autopilot
