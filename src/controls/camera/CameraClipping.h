#pragma once

#include <array>

#include "platform/render/Camera.h"

// Far clip plane of the driving camera: phones draw less the lower the quality level; desktops
// always see 2 km. Levels above 6 keep `current`.
float drivingFarClip(bool mobile, int qualityLevel, float current);

// Per-layer draw distances of the driving camera from its five distance groups; 0 = far clip.
struct LayerDistanceGroups {
    float muitoPerto = 0.0f;  // very near
    float perto = 0.0f;       // near
    float media = 0.0f;       // medium
    float longe = 0.0f;       // far
    float muitoLonge = 0.0f;  // very far
};
std::array<float, engine::kLayerCount> drivingLayerCullDistances(const LayerDistanceGroups& groups);

// Per-layer draw distances of the main camera by kind of scenery; 0 = far clip.
struct SceneryDrawDistances {
    float trees = 0.0f;
    float vegetation = 0.0f;
    float signs = 0.0f;
    float trafficOpacity = 0.0f;
    float trafficMeshs = 0.0f;
};
std::array<float, engine::kLayerCount> sceneryLayerCullDistances(const SceneryDrawDistances& distances);
