#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/world/WorldPalette.h"

namespace content::world {

struct TileLayout;

// The paved surface of a road tile in its canonical frame (centre at the origin, 300 m square):
// strips of road along centre paths and flat pads (junction squares, forecourts, lots). The
// road mesh, its collider, the road-check volumes and the roadside dressing all come from it.
struct RoadStrip {
    std::vector<glm::vec3> path;  // centre of the road
    float width = 10.0f;
    RoadColumn column = RoadColumn::Country;
};

struct RoadPad {
    std::vector<glm::vec3> outline;  // counter-clockwise seen from above: outside is right of travel
    std::vector<bool> openEdge;      // edge k (outline[k] -> outline[k+1]) joins a strip: no kerb
    glm::vec3 centre{0.0f};          // the outline is star-shaped about it
};

enum class TileKind { Straight, Bend, Junction, Tunnel, Pass, Fuel, Lot };
enum class RoadClassKind { Country, Motorway, City };

struct RoadPlan {
    TileKind kind = TileKind::Straight;
    RoadClassKind roadClass = RoadClassKind::Country;
    float width = 10.0f;
    std::vector<RoadStrip> strips;
    std::vector<RoadPad> pads;

    // Horizontal distance from the paved surface (negative or zero on it).
    float distanceToRoad(glm::vec2 p) const;
};

// A plan's pieces of road with a box around each, for asking many times whether a point lies near
// any (a city's plots): a piece whose box is out of reach is passed over, and the first piece in
// reach ends the search. The plan must outlive it and stay as it was.
class RoadReach {
public:
    explicit RoadReach(const RoadPlan& plan);
    // plan.distanceToRoad(p) < reach.
    bool within(glm::vec2 p, float reach) const;

private:
    const RoadPlan* plan_;
    std::vector<glm::vec4> stripBoxes_, padBoxes_;  // min x, min z, max x, max z
};

// Road height of the mountain pass along its axis (z), metres; 0 beyond +-100 m.
float passHeight(float z);

RoadPlan planFor(const TileLayout& layout);

}  // namespace content::world
