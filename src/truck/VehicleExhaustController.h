#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class ParticleSystem;
class VehicleController;
}  // namespace engine

// Scales a vehicle's exhaust smoke with its throttle: no smoke standing still, `emission` ×
// `emissionMult` particles a second at full throttle. For vehicles without the sound manager's
// gearbox; the player's trucks puff through ExaustScript instead.
class VehicleExhaustController : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> Exhausts;
    engine::Ref<engine::VehicleController> vehicleC;
    float emission = 60.0f;
    float emissionMult = 2.0f;

    static constexpr float kLifetime = 0.15f;

    void start() override;
    void update() override;
};
