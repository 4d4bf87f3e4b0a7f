#pragma once

#include <glm/glm.hpp>

#include "platform/sky/SkyCycle.h"

// Where the sun and the moon stand. World frame: y up, +z north, +x east. The hour is local solar
// time, so the sun culminates at 12.
struct SkyBodies {
    glm::vec3 toSun{0, 1, 0};   // unit vector from the viewer towards the sun
    glm::vec3 toMoon{0, -1, 0};
    float sunElevationDeg = 90.0f;
    float moonElevationDeg = -90.0f;
    float moonPhase = 0.0f;     // 0 new .. 0.5 full .. 1 new
};

SkyBodies skyBodies(const SkyCycle& cycle, float latitudeDeg);
