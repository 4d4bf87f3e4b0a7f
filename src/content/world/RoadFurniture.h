#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/world/RoadPlan.h"

// Barriers a tile's roads carry: the central barrier between a motorway's carriageways and the
// guard rails along motorway edges, bends and mountain roads. The meshes and the rails' colliders
// are both made from these runs, so what a truck hits is what the player sees.
namespace content::world {

struct BarrierRun {
    std::vector<glm::vec3> path;  // the barrier's foot; for rails the face toward the road
    float halfWidth = 0.3f;       // across, about the path (median) or outward from it (rail: its depth)
    float height = 0.85f;
};

// Motorway centre paths, stopped short of junction squares so turning lanes stay open.
std::vector<BarrierRun> medianRuns(const RoadPlan& plan);
// Guard rails beside the paved edges (outside the surface), or none for this kind of tile.
std::vector<BarrierRun> guardRailRuns(const RoadPlan& plan);

struct RailBox {
    glm::vec3 centre{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 size{1.0f};
};

// Static boxes along rails, one per straight piece of the run (runs come simplified: a straight
// stretch is one box, a curve several short ones).
std::vector<RailBox> railColliders(const std::vector<BarrierRun>& rails);

// Denser path for props and boxes spaced along it.
std::vector<glm::vec3> resamplePath(const std::vector<glm::vec3>& path, float step);

}  // namespace content::world
