#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "traffic/CarCollision.h"
#include "traffic/Footprint.h"
#include "traffic/SpeedAhead.h"

namespace engine {
class Rigidbody;
class WheelCollider;
class MeshRenderer;
class Material;
}  // namespace engine
namespace navigation {
struct WaypointListItem;
}
class VehicleColorPresets;

// Drives one pooled car along the road network: at every waypoint it draws the next, left or
// right link its lane allows, aims at a point on its lane beside the next waypoint (or along the
// waypoint's curve points), turns its body towards it and writes the body's velocity along its
// heading. Lane changes, the sensors and contacts are handled here too.
class TrafficSystemCar : public engine::Component {
public:
    static constexpr float kPoolLift = 3000.0f;
    static constexpr float kWreckSpeed = 20.0f;  // m/s of relative speed that ends the drive
    static constexpr float kWreckBraking = 7.0f;  // m/s² of a wreck's locked wheels

    int targetWaypoint = -1;  // index into PathFinder::path
    int lastWaypoint = -1;
    engine::vec3 target{0.0f};           // stored frame
    engine::vec3 correctedTarget{0.0f};  // scene frame
    bool alive = false;
    bool collided = false;
    bool nextCalculated = false;
    float distance = 0.0f;  // squared metres to correctedTarget
    float angleToTarget = 0.0f;
    float rotationSpeed = 2.0f;
    float speedLerpTime = 1.0f;
    float carSpeed = 0.0f;  // km/h
    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
    std::array<engine::Ref<engine::GameObject>, 4> wheelMeshes{};
    std::array<engine::Ref<engine::GameObject>, 4> wheelMeshesChildsZero{};
    bool grounded = false;
    bool stopCar = false;
    int lane = 0;
    float lanePosition = 0.0f;
    bool sameConfig = false;
    bool inicializado = false;
    int bezierIndex = 0;
    std::vector<CarCollision> carCollisions;
    engine::vec3 lastTarget{0.0f};
    engine::vec3 correctedLastTarget{0.0f};
    float totalDistance = 0.0f;
    float maneuverAngle = 0.0f;
    float changeCounter = 0.0f;
    bool changingLane = false;
    bool pathIsFree = false;
    int newLane = 0;
    engine::vec3 tempTarget{0.0f};
    engine::Ref<engine::GameObject> laneChangeSensor;
    float angleeDif = 0.0f;
    engine::Ref<VehicleColorPresets> colorPresets;
    engine::Ref<engine::MeshRenderer> carMeshRenderer;
    engine::Ref<engine::MeshRenderer> opacityMeshRenderer;
    engine::Material* renderMaterial = nullptr;  // the body's own material, refreshed at each spawn
    // Which hook drives the car, chosen by the quality level at the first enable and kept.
    bool doFixed = false, doUpdate = false, doLateUpdate = false;
    float distanceFromCamera = 0.0f;
    bool updateWheelsVisual = false;

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

    void Inicializar();
    void SetTarget();
    void ChangeLane(bool forceLane);
    void MoveCar(float dt);
    void CheckDistance();
    void CheckGround();
    void BrakeWreck(float dt);
    void FindWheels();
    void RotateWheels();
    void CheckStop();
    void IncreaseChangeCounter();
    void CarBehavior(float dt);
    void Desativar();
    void GoToPool();
    void LaneChangeHandler();
    void RemoveFromCollisionList(const std::string& carName);
    // Moves the car (and its lane-change start) by a world shift, keeping speed and heading.
    void ShiftBy(const engine::vec3& delta);

    // Sensor reports (the sensors call these).
    void FrontSensorEnter(engine::GameObject& root);
    void FrontSensorExit(engine::GameObject& root);
    void LaneSensorEnter(engine::GameObject& root);
    void LaneSensorExit(engine::GameObject& root);

    // Whether a record makes this car stop for the vehicle of that name.
    bool stopsFor(const std::string& name) const;
    // Told to stop for the red light on its target waypoint; held until it turns green.
    bool heldAtRed() const { return redHold_; }
    // The body's outline on the ground now.
    traffic::Footprint footprint() const;
    const navigation::WaypointListItem* targetItem() const;

private:
    engine::Sequence CheckSides();
    void steerAcross();
    engine::Sequence ResetCollisionState();
    void SetTarget(int depth);
    void removeNamed(const std::string& name);
    engine::vec3 laneTargetAt(int waypoint) const;
    void planAhead();

    // One link of the road ahead, drawn before the car gets there so that it can brake for it.
    struct PlannedHop {
        int from = -1;        // the waypoint the link leaves
        int laneAt = 0;       // the car's lane there, as the draw saw it
        int to = -1;
        int turnLane = 0;     // the lane after the turn
        int arrivalLane = 0;  // the lane on `to` once its lane layout is applied
    };
    std::vector<PlannedHop> plan_;                 // from the target waypoint on
    std::vector<traffic::LimitAhead> limitsAhead_;  // measured from the target point
    int plannedLane_ = 0;
    bool hasPlannedLane_ = false;

    std::vector<std::string> inFront_;  // vehicles inside the front sensor now, by name
    std::vector<engine::Ref<engine::GameObject>> beside_;  // vehicles inside the lane-change sensor
    engine::vec2 halfSize_{0.9f, 2.2f};
    bool clockChosen_ = false;
    bool redHold_ = false;
};
