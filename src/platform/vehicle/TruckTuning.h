#pragma once

#include <span>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

// Tractors pull a semi-trailer; rigid trucks (fire rescue, refuse, tow, service) carry their load.
enum class TruckClass { Tractor, Rigid };

// What a class of truck must do on flat road.
struct ClassTargets {
    float zeroTo80MinS;
    float zeroTo80MaxS;
    float topSpeedMinKmh;
    float topSpeedMaxKmh;
    float brakeFrom80MaxM;
};

// A loaded semi-trailer, in its own frame: origin on the ground under the front face, +z forward.
struct TrailerTuning {
    std::string_view name;
    float mass;            // kg, loaded
    float kingpinHeight;   // y of the kingpin, equals the truck's anchor y
    float kingpinSetback;  // metres from the front face back to the kingpin
    float kingpinToAxles;  // kingpin to the centre of the axle group
    int axles;
    float length;
    float height;
    float comHeight;
};

// One truck of the garage, in its own frame: origin on the ground under the front bumper, +z
// forward, so every axle and the coupling anchor sit at negative z.
struct TruckTuning {
    std::string_view id;
    TruckClass truckClass;
    float mass;           // kg, without trailer
    float powerKw;        // peak engine power
    float wheelbase;      // front axle to the centre of the rear axle group
    float track;          // wheel centre to wheel centre across an axle
    glm::vec3 centerOfMass;
    int rearAxles;
    float frontAxleZ;
    float wheelRadius;
    float length;
    float height;
    glm::vec3 hitchAnchor;  // coupling anchor, tractors only
    TrailerTuning trailer;  // tractors only

    bool hasTrailer() const { return truckClass == TruckClass::Tractor; }
};

std::span<const TruckTuning> truckTunings();
// Null for an unknown identifier.
const TruckTuning* findTruckTuning(std::string_view id);
const ClassTargets& classTargets(TruckClass truckClass);

}  // namespace engine
