#pragma once

#include <glm/glm.hpp>

#include "platform/sky/SkyWeather.h"

// What the sky and its light look like for a sun height and a weather: the sky colours, the sun
// (or moon) light, the ambient, the fog, the stars and the clouds.
struct SkyLook {
    glm::vec3 zenith{0.22f, 0.42f, 0.78f};
    glm::vec3 horizon{0.74f, 0.83f, 0.92f};
    glm::vec3 ground{0.36f, 0.38f, 0.4f};
    glm::vec3 lightColour{1.0f};
    float lightIntensity = 1.0f;
    bool lightFromMoon = false;
    glm::vec3 ambientSky{0.42f, 0.48f, 0.58f};
    glm::vec3 ambientGround{0.22f, 0.2f, 0.17f};
    glm::vec3 fogColour{0.72f, 0.8f, 0.88f};
    float fogStart = 150.0f, fogEnd = 900.0f;
    float stars = 0.0f;          // 0 .. 1
    float cloudAlpha = 0.0f;     // 0 .. 1 opacity of the cloud layer
    glm::vec3 cloudColour{1.0f};
    float sunDisc = 1.0f;        // 0 hidden .. 1 clear
    float moonDisc = 0.0f;
};

struct SkyInputs {
    float sunElevationDeg = 45.0f;
    float moonElevationDeg = -30.0f;
    float moonPhase = 0.5f;
    CloudCover clouds = CloudCover::None;
    Atmosphere atmosphere = Atmosphere::Clear;
    RainKind rain = RainKind::None;
};

SkyLook skyLook(const SkyInputs& in);
