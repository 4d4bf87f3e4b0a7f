#include "controls/camera/CameraClipping.h"

#include "shared/Layers.h"

float drivingFarClip(bool mobile, int qualityLevel, float current) {
    if (!mobile) return 2000.0f;
    if (qualityLevel <= 1) return 350.0f;
    if (qualityLevel <= 3) return 450.0f;
    if (qualityLevel <= 6) return 600.0f;
    return current;
}

std::array<float, engine::kLayerCount> drivingLayerCullDistances(const LayerDistanceGroups& g) {
    std::array<float, engine::kLayerCount> d{};
    d[layers::Scenery] = g.media;
    d[layers::TrafficMeshes] = g.longe;
    d[layers::NearDetail] = g.perto;
    d[layers::Signs] = g.media;
    d[layers::Vegetation] = g.muitoPerto;
    d[layers::Trees] = g.muitoLonge;
    return d;
}

std::array<float, engine::kLayerCount> sceneryLayerCullDistances(const SceneryDrawDistances& s) {
    std::array<float, engine::kLayerCount> d{};
    d[layers::Trees] = s.trees;
    d[layers::Vegetation] = s.vegetation;
    d[layers::Signs] = s.signs;
    d[layers::NearDetail] = s.trafficOpacity;
    d[layers::TrafficMeshes] = s.trafficMeshs;
    return d;
}
