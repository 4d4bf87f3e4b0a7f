#pragma once

namespace engine {

// What a graphics quality level (0 lowest .. 5 highest) changes in the renderer.
struct QualitySettings {
    float drawDistanceScale = 1.0f;  // scales camera far plane and per-layer distances
    float particleFraction = 1.0f;   // share of each emitter's max particles that may live
    int maxPointLights = 8;
    bool fog = true;
    bool specular = true;            // wet highlights and gloss
    bool skyGradient = true;         // false: flat horizon colour
    int sunShadowMap = 0;            // side of the sun's shadow map in texels; 0: no real shadows
};

constexpr int kMinQualityLevel = 0;
constexpr int kMaxQualityLevel = 5;

// Settings of a level; out-of-range levels are clamped.
QualitySettings qualitySettingsFor(int level);

}  // namespace engine
