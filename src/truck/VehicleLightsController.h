#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scheduler.h"

class Sky;
class TrailerLightsController;

// A vehicle's lamps: headlights by the time of day, brake and reversing lights, the indicators and
// hazards with their shared blink phase, and the extra lights. Traffic cars carry it too
// (`isTrafficCar`): they look for no trailer and never blink.
class VehicleLightsController : public engine::Component {
public:
    using Lamp = engine::Ref<engine::GameObject>;
    Lamp lightModelFront, lightModelRear, lightModelBrake, lightModelRight, lightModelLeft, lightModelAll;
    engine::Ref<TrailerLightsController> trailerLightsController;
    bool isTrafficCar = false;
    bool isOn = false;  // blink phase of both indicators and the hazards

    static constexpr float kIndicatorPeriod = 0.5f;
    static constexpr float kHazardPeriod = 0.2f;

    void ChangeFrontLights(bool value);
    void ChangeLightAll(bool value);
    void ChangeBrakeLights(bool value);
    void ChangeRearLights(bool value);
    void ChangeRightLight(bool value);
    void ChangeLeftLight(bool value);
    void ChangeEmergencyLights(bool value);
    void BlinkRightLights();
    void BlinkLeftLights();
    void BlinkEmergencyLights();
    void UpdateLightsState();
    // From the first use of the light switch the headlights follow only the switch.
    void StopAutomaticLights();

    // What is switched on: an indicator counts while it blinks, whatever its lamp shows.
    bool headOn() const;
    bool brakeOn() const;
    bool reverseOn() const;
    bool rightBlinking() const { return right_ != 0; }
    bool leftBlinking() const { return left_ != 0; }
    bool hazardBlinking() const { return hazard_ != 0; }
    bool automaticLights() const { return automatic_ != 0; }

    void start() override;

private:
    void stop(engine::SequenceId& id);

    engine::SequenceId right_ = 0, left_ = 0, hazard_ = 0, automatic_ = 0;
    // Found once, not by a search of the scene every second for each of the cars.
    engine::Ref<Sky> sky_;
};
