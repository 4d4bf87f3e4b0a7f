#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scheduler.h"
#include "platform/input/Key.h"

class VehicleLightsController;
namespace engine {
class Toggle;
}

// One lights button of the driving HUD: the light switch, an indicator or the hazards. Its icon
// blinks with the indicator it switched on and each icon step ticks; on desktop a key presses it.
class ToggleLights : public engine::Component {
public:
    engine::Ref<engine::Toggle> thisToggle;
    engine::Ref<VehicleLightsController> vehicleLightsController;
    engine::Ref<engine::GameObject> checkmarkLight;
    bool isOn = false;  // icon phase
    engine::Key key = engine::Key::None;  // desktop key that presses the button

    static constexpr float kRightPitch = 0.9f;
    static constexpr float kLeftPitch = 0.7f;
    static constexpr float kHazardPitch = 1.0f;

    void ChangeLight();
    void ChangeRightLight();
    void ChangeLeftLight();
    void ChangeEmergencyLights();
    void ChangeBrakeLight() {}
    void BlinkRightLights();
    void BlinkLeftLights();
    void BlinkEmergencyLights();
    void playSound(float pitch);

    void start() override;
    void update() override;

private:
    VehicleLightsController* lights();
    void blinkIcon(float period, float pitch);
    void iconStep(float pitch);
    bool state() const;

    engine::SequenceId blink_ = 0;
};
