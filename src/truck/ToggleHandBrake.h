#pragma once

#include "shared/DrivingFlags.h"
#include "platform/core/Component.h"

class HUDHandbrakeBlink;
class VehicleStandardInput;
namespace engine {
class Toggle;
}

// The HUD's handbrake toggle: every press flips the handbrake; while the pedals are blocked (empty
// tank, refuelling) an applied handbrake cannot be released from here.
class ToggleHandBrake : public engine::Component {
public:
    static inline bool& isOnHandBrake = shared::DrivingFlags::isOnHandBrake;

    engine::Ref<engine::Toggle> toggleHandBrake;
    engine::Ref<engine::GameObject> imageToggle;  // shown while the handbrake is released
    engine::Ref<VehicleStandardInput> vehicleStandardInput;
    engine::Ref<HUDHandbrakeBlink> tipHandBrake;

    void ButtonHandBrakeDown();
    void start() override;

private:
    VehicleStandardInput* reader();
};
