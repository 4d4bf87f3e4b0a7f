#pragma once

#include "platform/core/Component.h"

class VehicleStandardInput;

// Keeps the handbrake button's face on the truck's real handbrake, whether the button, the B key
// or the game set it: the released plate while off, the red applied plate while on.
class HandbrakeButtonLook : public engine::Component {
public:
    engine::Ref<engine::GameObject> released;
    engine::Ref<engine::GameObject> applied;

    void update() override;
    bool showsApplied() const { return applied_; }

private:
    engine::Ref<VehicleStandardInput> reader_;
    bool applied_ = false;
};
