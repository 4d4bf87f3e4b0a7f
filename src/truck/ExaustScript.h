#pragma once

#include "platform/core/Component.h"

namespace engine {
class ParticleSystem;
}

// An exhaust stack's smoke: faint and dark, thickening into a puff at every upshift and at a
// light-throttle pull-away in first gear, as the sound manager's gearbox reports them.
class ExaustScript : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> exaust;
    float alfa = 0.07f;
    bool boostSmoke = false;
    int ctdBoost = 0;
    float ctdMax = 0.0f;
    float alfaPlus = 0.0f;

    static constexpr float kLifetime = 0.6f;
    static constexpr float kPuffSize = 1.2f;
    static constexpr float kSteadySize = 0.5f;

    void changeGear();
    void setThrottle(float throttle);
    void startBoost(float plusCtd);
    // One frame of a running puff.
    void stepPuff();

    void awake() override;
    void start() override;
    void update() override;

private:
    void setColour(float alpha);
    float frames_ = 0.0f;  // frames owed at 60 per second, so a puff lasts as long on every device
};
