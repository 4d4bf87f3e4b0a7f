#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
class UIImage;
class VehicleController;
}  // namespace engine

// The needle speedometer: reads the truck's speed 20 times a second.
class SpeedometerController : public engine::Component {
public:
    float maxDisplayedSpeed = 140.0f;  // km/h at the full sweep
    float needleOffset = 90.0f;        // degrees at standstill
    engine::Ref<engine::Text> textSpeed;
    engine::Ref<engine::UIImage> imageNeedle;
    engine::Ref<engine::VehicleController> target;
    float currentSpeed = 0.0f;  // km/h, negative while rolling back

    void onEnable() override;
    void onDisable() override;
    void DoUpdate();
};

// The truck's vehicle physics: the one on the object that carries the truck's vehicle audio.
engine::VehicleController* findTruckVehicle();
