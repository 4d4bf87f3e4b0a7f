#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace worldgen {

// Grid sides in the order a +90 degree turn about y visits them (+z, +x, -z, -x).
enum Side : int { North = 0, East = 1, South = 2, West = 3 };

inline int opposite(int side) { return (side + 2) & 3; }
inline glm::vec3 sideDir(int side) {
    static const glm::vec3 dirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return dirs[side & 3];
}
inline glm::ivec2 sideStep(int side) {
    static const glm::ivec2 steps[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return steps[side & 3];
}
// Right-hand side of travel direction d (y up, facing +z means +x on the right).
inline glm::vec3 rightOf(glm::vec3 d) { return glm::normalize(glm::vec3(d.z, 0.0f, -d.x)); }

// Rotation of a tile about y by a multiple of 90 degrees, in the engine's sense (+z turns to +x).
inline glm::vec3 rotateY(glm::vec3 p, int degrees) {
    switch (((degrees % 360) + 360) % 360) {
        case 90: return {p.z, p.y, -p.x};
        case 180: return {-p.x, p.y, -p.z};
        case 270: return {-p.z, p.y, p.x};
        default: return p;
    }
}

enum class RoadClass : int { None = 0, City = 1, Country = 2, Motorway = 3 };
enum class CellKind : int { Plain = 0, Tunnel, Pass, Fuel, Parking };

struct ClassParams {
    float speed;        // km/h
    int lanes;
    float laneDistance;  // m
};
inline ClassParams classParams(RoadClass c) {
    switch (c) {
        case RoadClass::Motorway: return {110.0f, 2, 3.5f};
        case RoadClass::Country: return {80.0f, 1, 3.5f};
        default: return {50.0f, 1, 3.0f};
    }
}

// Layout constants shared by every tile, so that any two tiles meet at their edges.
constexpr float kCellSize = 300.0f;
constexpr float kPortDistance = 100.0f;   // first / last waypoint of a tile, from its centre
constexpr float kCarriagewayOffset = 3.5f; // carriageway line, right of the road's centre line
constexpr float kJunctionExit = 30.0f;    // stop line and exit waypoint of a junction, from its centre
constexpr int kBezierSegments = 10;
constexpr int kGridI = 64;
constexpr int kGridJ = 48;
constexpr float kOriginX = -9600.0f;
constexpr float kOriginZ = -7200.0f;

inline glm::vec3 cellCentre(int i, int j) {
    return {kOriginX + kCellSize * static_cast<float>(i), 0.0f, kOriginZ + kCellSize * static_cast<float>(j)};
}

inline const std::array<const char*, 11>& stationNames() {
    static const std::array<const char*, 11> names = {"BERLIN", "GRAZ",     "MILAN",  "MUNICH", "NUREMBERG", "PRAGUE",
                                                      "SALZBURGH", "VENICE", "VIENNA", "ZURICH", "PARIS"};
    return names;
}

}  // namespace worldgen
