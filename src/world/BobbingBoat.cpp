/*
 * Derives height, pitch and roll from the clock alone, keeping x, z and heading.
 */
#include "world/BobbingBoat.h"

#include <cmath>

#include "platform/core/Time.h"

using namespace engine;

void BobbingBoat::update() {
    const float t = static_cast<float>(time().time);
    Transform& tr = transform();
    vec3 p = tr.position();
    // World height swings between -0.21 and -0.09.
    p.y = std::cos(t) * 0.06f - 0.15f;
    const float heading = math::toEuler(tr.rotation()).y;
    tr.setPositionAndRotation(p, math::fromEuler({std::sin(t) * 5.0f, heading, std::sin(0.8f * t) * 5.0f}));
}
