#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "WorldTypes.h"

namespace worldgen {

// The five road shapes. Each is authored in one canonical orientation; a cell turns it by a
// multiple of 90 degrees about y.
enum class TileShape : int { Straight, Bend, TJunction, XJunction, DeadEnd };

// Sides a shape connects in its canonical orientation (bit s = side s).
int canonicalMask(TileShape shape);
TileShape shapeOfMask(int mask);
// Rotation (0, 90, 180, 270) that turns the shape's canonical mask into `mask`.
int rotationForMask(int mask);
inline int rotateMask(int mask, int degrees) {
    const int steps = (degrees / 90) & 3;
    int out = 0;
    for (int s = 0; s < 4; ++s)
        if (mask & (1 << s)) out |= 1 << ((s + steps) & 3);
    return out;
}

std::string templateName(TileShape shape, RoadClass cls, CellKind kind);
// Every name a cell may carry, in a fixed order.
const std::vector<std::string>& templateFamily();

// One waypoint of a tile, in the tile's canonical frame (origin at the tile's centre).
struct LocalWaypoint {
    glm::vec3 pos{0.0f};
    int next = -1, left = -1, right = -1;
    bool crossing = false;
    bool notSpawner = false;
    bool bezier = false;
    glm::vec3 handle1{0.0f};  // P1 - P0
    glm::vec3 handle2{0.0f};  // P2 - P3
};

struct LocalLayout {
    std::vector<LocalWaypoint> waypoints;
    std::array<int, 4> inPort{-1, -1, -1, -1};   // first waypoint after entering by side s
    std::array<int, 4> outPort{-1, -1, -1, -1};  // last waypoint before leaving by side s
    std::array<int, 4> stopLine{-1, -1, -1, -1}; // junction approach waypoint for traffic entering by s
    // Traversals of a two-sided tile, keyed by the side they enter from (chain of local indices).
    std::array<std::vector<int>, 4> chainFrom;
    int parkingStart = -1;  // lot: first waypoint of a route leaving the station
    int parkingEnd = -1;    // lot: waypoint where a route to the station ends
};

// Waypoints of a tile connecting the sides of `mask` (canonical frame of the shape's template,
// i.e. before the cell's rotation).
LocalLayout buildLayout(TileShape shape, CellKind kind);

// Parking lot geometry, canonical frame (lot entered from the south).
struct LotGeometry {
    glm::vec3 parkingPoint;  // centre of the drive-in bay; forward = +z (the arrival direction)
    float parkingWidth, parkingLength;
    glm::vec3 lotCentre;
    float lotWidth, lotLength;
};
const LotGeometry& lotGeometry();

// Road signs a template carries: where each stands (canonical frame), which way it faces and how
// many text lines it holds.
struct SignSlot {
    glm::vec3 position;
    float yaw;
    int lines;
    int forSide;  // side whose incoming traffic reads it, -1 if none
};
std::vector<SignSlot> signSlots(TileShape shape, RoadClass cls, CellKind kind);
float roadWidth(RoadClass cls);

// Cubic Bezier sampled exactly as the game's curve sampler does.
std::vector<glm::vec3> sampleBezier(int size, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);

}  // namespace worldgen
