#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/vehicle/TruckTuning.h"
#include "platform/vehicle/VehicleInputs.h"

namespace engine {

class Rigidbody;
class VehiclePhysics;
class TrailerController;
class BallJoint;

// The vehicle-physics component: drives the rigid body on its object from the driver-input record,
// with the engine, gearbox, brakes and wheels of its tuning.
class VehicleController : public Component {
public:
    std::string tuningId = "peperbelt386";
    // Called by resetVehicle after the truck was put back, for the game's own follow-ups.
    std::function<void()> onReset;
    // Every body contact that starts, with the speed of the bodies towards each other (m/s).
    std::function<void(float relativeSpeed)> onImpact;

    VehicleController();
    ~VehicleController() override;

    // Whoever drives writes the whole record once a frame; the physics reads it every step.
    void setInputs(const VehicleInputs& inputs) { inputs_ = inputs; }
    const VehicleInputs& inputs() const { return inputs_; }

    // Signed speed along the truck, m/s.
    float speed() const;
    int gear() const;
    float engineRpm() const;
    float firstWheelSteerAngle() const;
    float serviceBrake() const;
    const TruckTuning* tuning() const { return tuning_; }
    // Teleports the truck to a pose, stopped.
    void resetVehicle(const vec3& position, const quat& rotation);
    // The trailer hitched through the coupling joint on this object, if any.
    TrailerController* trailer() const;

    void awake() override;
    void fixedUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void ensurePhysics();
    VehicleInputs inputs_;
    const TruckTuning* tuning_ = nullptr;
    std::unique_ptr<VehiclePhysics> physics_;
    class PhysicsWorld* world_ = nullptr;
    int bodyBuild_ = -1;
};

// A trailer's wheels and brakes on the rigid body of its object.
class TrailerController : public Component {
public:
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    // Set by the trailer's template before it wakes.
    TrailerTuning tuning{.name = "trailer", .mass = 12000.0f, .kingpinHeight = 1.2f, .kingpinSetback = 1.0f,
                         .kingpinToAxles = 9.0f, .axles = 3, .length = 13.6f, .height = 4.0f, .comHeight = 1.6f};

    TrailerController();
    ~TrailerController() override;

    void fixedUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    // Sideways speed of the axle group over the ground, m/s.
    float axleSidewaysSpeed() const;

private:
    void ensurePhysics();
    std::unique_ptr<class TrailerPhysics> physics_;
    class PhysicsWorld* world_ = nullptr;
    int bodyBuild_ = -1;
};

}  // namespace engine
