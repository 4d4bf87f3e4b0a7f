#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/sky/SkyAstronomy.h"
#include "platform/sky/SkyCycle.h"
#include "platform/sky/SkyLook.h"

namespace engine {
class GameObject;
}
class SkyWeather;

// The sky and time-of-day component: places the sun and the moon by the cycle's date and hour at
// the map's latitude, colours the sky by the sun's height and the weather, and gives the renderer
// its light, ambient, fog, stars and clouds; the rain object follows the camera with as many
// drops as the rain kind asks for.
class Sky : public engine::Component {
public:
    SkyCycle cycle;
    float latitude = 48.0f;             // central Europe
    engine::Ref<SkyWeather> weather;    // the weather manager; the one on this object when unset
    engine::Ref<engine::GameObject> sunLight;  // object with the directional light it turns
    engine::Ref<engine::GameObject> clouds;    // cloud layer whose material it tints by cover
    engine::Ref<engine::GameObject> rain;      // rain particles kept above the camera
    float rainHeight = 14.0f;

    bool isDay() const { return isDay_; }
    bool isNight() const { return isNight_; }
    bool isDusk() const { return isDusk_; }
    bool isDawn() const { return isDawn_; }
    float sunElevationDeg() const { return bodies_.sunElevationDeg; }
    const SkyBodies& bodies() const { return bodies_; }
    const SkyLook& look() const { return look_; }

    // The enabled sky of the scene, if there is one.
    static Sky* current();

    // Recomputes the bodies, the flags and the look from the cycle and the weather.
    void refresh();
    void start() override;
    void lateUpdate() override;

private:
    void applyToRenderer() const;
    void placeRain() const;

    SkyBodies bodies_;
    SkyLook look_;
    bool isDay_ = true, isNight_ = false, isDusk_ = false, isDawn_ = false;
    float cloudDrift_ = 0.0f;
};
