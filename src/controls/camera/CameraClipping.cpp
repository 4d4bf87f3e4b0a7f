/*
 * Works out how far cameras draw: a far plane chosen by platform and quality level, and per-layer
 * distances filled from named groups. The arrays start zeroed, so a layer not assigned here falls
 * back to the far plane.
 */
#include "controls/camera/CameraClipping.h"

#include "shared/Layers.h"

float drivingFarClip(bool mobile, int qualityLevel, float current) {
    if (!mobile) return 2000.0f;
    if (qualityLevel <= 1) return 350.0f;
    // The checks run upwards, so this one covers levels 2 and 3, and the next 4 to 6.
    if (qualityLevel <= 3) return 450.0f;
    if (qualityLevel <= 6) return 600.0f;
    return current;
}

std::array<float, engine::kLayerCount> drivingLayerCullDistances(const LayerDistanceGroups& g) {
    std::array<float, engine::kLayerCount> d{};
    d[shared::layers::Scenery] = g.media;
    d[shared::layers::TrafficMeshes] = g.longe;
    d[shared::layers::NearDetail] = g.perto;
    d[shared::layers::Signs] = g.media;
    d[shared::layers::Vegetation] = g.muitoPerto;
    d[shared::layers::Trees] = g.muitoLonge;
    return d;
}

std::array<float, engine::kLayerCount> sceneryLayerCullDistances(const SceneryDrawDistances& s) {
    std::array<float, engine::kLayerCount> d{};
    d[shared::layers::Trees] = s.trees;
    d[shared::layers::Vegetation] = s.vegetation;
    d[shared::layers::Signs] = s.signs;
    d[shared::layers::NearDetail] = s.trafficOpacity;
    d[shared::layers::TrafficMeshes] = s.trafficMeshs;
    return d;
}
