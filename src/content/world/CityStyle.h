#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace content::world {

enum class RoofKind { Flat, Gable, Mansard };

// How a city looks: its blocks, heights, colours and its landmark.
struct CityStyle {
    float plot = 24.0f;                    // plot pitch, metres
    float minStoreys = 3, maxStoreys = 6;  // storeys of 3.2 m
    float downtownBoost = 0.0f;            // extra storeys in the middle of the city
    float towerChance = 0.0f;              // chance of a high-rise in the middle
    float parkChance = 0.05f;              // plots left green with trees
    float canalChance = 0.0f;              // plots that are water (canals)
    RoofKind roof = RoofKind::Gable;
    std::vector<glm::vec4> walls;
    std::vector<glm::vec4> roofs;
    glm::vec4 towerTint{0.55f, 0.65f, 0.75f, 1.0f};
    bool lake = false;  // one quarter of the city's edge is a lake shore
    // Builds the landmark into `mesh` around the origin (about 70 x 70 m of ground).
    void (*landmark)(engine::MeshData& mesh, engine::MeshData& water) = nullptr;
};

const CityStyle& cityStyle(const std::string& prefabName);

}  // namespace content::world
