#pragma once

#include "platform/core/Component.h"

// A trailer's lamps, switched by the truck's lights: indicators, brake and reversing lights. A
// trailer without a right indicator has no lights at all.
class TrailerLightsController : public engine::Component {
public:
    using Lamp = engine::Ref<engine::GameObject>;
    Lamp lightModelRight, lightModelLeft, lightModelBrake, lightModelRear;
    Lamp lightModelAllLights;  // kept for the template, not used

    void ChangeRightLight(bool value);
    void ChangeLeftLight(bool value);
    void ChangeBrakeLight(bool value);
    void ChangeRearLights(bool value);
    // Both indicators.
    void ChangeAllLights(bool value);

    void start() override;

private:
    bool found_ = false;
};
