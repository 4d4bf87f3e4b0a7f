#include "controls/camera/CameraClipping.h"

float drivingFarClip(bool mobile, int qualityLevel, float current) {
    if (!mobile) return 2000.0f;
    if (qualityLevel <= 1) return 350.0f;
    if (qualityLevel <= 3) return 450.0f;
    if (qualityLevel <= 6) return 600.0f;
    return current;
}

std::array<float, engine::kLayerCount> drivingLayerCullDistances(const LayerDistanceGroups& g) {
    std::array<float, engine::kLayerCount> d{};
    d[10] = g.media;
    d[27] = g.longe;
    d[28] = g.perto;
    d[29] = g.media;
    d[30] = g.muitoPerto;
    d[31] = g.muitoLonge;
    return d;
}

std::array<float, engine::kLayerCount> sceneryLayerCullDistances(const SceneryDrawDistances& s) {
    std::array<float, engine::kLayerCount> d{};
    d[31] = s.trees;
    d[30] = s.vegetation;
    d[29] = s.signs;
    d[28] = s.trafficOpacity;
    d[27] = s.trafficMeshs;
    return d;
}
