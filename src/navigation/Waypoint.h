#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "navigation/WaypointListItem.h"

namespace navigation {

// Authoring record of one waypoint, as a world generator or editor lays the network out before it is
// turned into WaypointListItem records. Links are indices into the same authoring list (-1 for none).
struct Waypoint {
    // Where the waypoint object stands. Inside a placed road-tile template this is the world position;
    // directly under the "Waypoints" container it is the position relative to that container.
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees, copied into the record

    float speed = 0.0f;
    int next = -1;
    int left = -1;
    int right = -1;
    int lanes = 2;
    float laneDistance = 2.5f;
    bool inList = false;
    bool redLight = false;
    bool crossing = false;
    bool notSpawner = false;
    bool inSpawnerList = false;
    bool placeHolder = false;  // kept only as a place holder; nothing reads it
    bool editMode = true;      // under "Waypoints": take the handles as they are
    bool bezier = false;
    int NumeroDeVertices = 10;        // curve segments; the curve has this many + 1 points
    glm::vec3 positionV1{0.0f};       // start handle, relative to this waypoint
    glm::vec3 positionV2{0.0f};       // end handle, relative to next
    glm::vec3 correctedV1{0.0f};      // handles as used for the curve
    glm::vec3 correctedV2{0.0f};
    std::vector<glm::vec3> positionsBezier;

    // Parent of the waypoint object: the "Waypoints" container, or a placed template whose topmost
    // object is turned by holderRotation (handles turn with it).
    bool underWaypointsContainer = true;
    glm::quat holderRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Brings correctedV1/V2 up to date by the handle rule: turned by the holder's rotation inside a
// template, copied under "Waypoints" in edit mode, left as they were otherwise.
void correctHandles(Waypoint& w);

// Samples w's curve towards nextPosition into w.positionsBezier (after correctHandles).
void sampleCurve(Waypoint& w, glm::vec3 nextPosition);

// The building step: numbers the waypoints by their place in the list, samples every curve whose
// waypoint has a next, and returns the network records. Curves without a next are logged and made
// straight, so the output always satisfies the network invariants.
std::vector<WaypointListItem> buildWaypointList(std::vector<Waypoint>& waypoints);

}  // namespace navigation
