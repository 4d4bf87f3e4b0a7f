#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace navigation {

// One node of the road network: a point on the centre line of a carriageway. Plain data; links are
// indices into the network list (-1 for none) so the network copies and stores without references.
struct WaypointListItem {
    float speed = 0.0f;              // speed limit here, km/h
    glm::vec3 position{0.0f};        // stored world frame; scene position = position - world offset
    glm::vec3 rotation{0.0f};        // Euler degrees recorded by the building step
    int next = -1;                   // straight ahead
    int left = -1;
    int right = -1;
    int lanes = 2;
    float laneDistance = 2.5f;       // metres between neighbouring lane centres
    bool inList = false;             // scratch mark of the route search; false at rest
    bool redLight = false;           // written at run time by traffic lights
    bool crossing = false;           // inside an intersection
    bool notSpawner = false;         // traffic never spawns here
    bool inSpawnerList = false;      // scratch mark of the traffic spawner; false at rest
    bool bezier = false;             // the road to `next` is the curve in positionsBezier
    std::vector<glm::vec3> positionsBezier;  // first point here, last exactly at next's position
    int index = 0;                   // own position in the network list

    WaypointListItem() = default;
    WaypointListItem(float speed, glm::vec3 position, glm::vec3 rotation, int next, int left, int right,
                     int lanes, float laneDistance, bool inList, bool redLight, bool crossing,
                     bool notSpawner, bool inSpawnerList, bool bezier,
                     std::vector<glm::vec3> positionsBezier, int index)
        : speed(speed), position(position), rotation(rotation), next(next), left(left), right(right),
          lanes(lanes), laneDistance(laneDistance), inList(inList), redLight(redLight),
          crossing(crossing), notSpawner(notSpawner), inSpawnerList(inSpawnerList), bezier(bezier),
          positionsBezier(std::move(positionsBezier)), index(index) {}
};

}  // namespace navigation
