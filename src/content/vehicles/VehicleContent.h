#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/TrailerHitch.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The player's trucks, their trailers and the traffic cars, built from code, and the vehicle
// test scene.
//
// Truck "Trucks/<id>" (root: Rigidbody, VehicleController(tuningId = id), BallJoint on tractors,
// WheelAnimator; tag "Vehicle", layer PlayerTruck). Named children, found with Transform::find:
//   CoM, DriverFrontPos, NoTrailer (local y 0: trailers stand on the ground), CameraMenuPivot
//   (first child: the garage camera point), TruckConnection (tractors: where a trailer's root
//   goes so its kingpin meets the anchor), Colliders/*, Body, Chassis, Wheels/*,
//   the lamps [LIGHT_FRONT] [LIGHT_REAR] [LIGHT_BRAKE] [LIGHT_BLINK_LEFT] [LIGHT_BLINK_RIGHT]
//   [LIGHT_EXTRA] (direct children of the root; only the extra lights start switched on),
//   Cabin/CabHigh (interior, starts at scale 0), Cabin/CabLow (glass, scale 1),
//   Cabin/CabHigh/SteeringColumn/SteeringWheel (turns about its local y), FakeShadow (material
//   float "_ShadowTransparency"), Exhaust/ExhaustLeft and Exhaust/ExhaustRight (ParticleSystem),
//   ParkingSensorFront (every truck), ParkingSensorBack (rigid trucks), CitySpawner,
//   MountainSpawner, RoadSensor.
//
// What the integrator attaches (components of other issues):
//   root: EndMission, TruckDiesel, VehicleLightsController, VehicleCabineController
//     (cabineHigh = Cabin/CabHigh, cabineLow = Cabin/CabLow, objOpacity = FakeShadow), TruckDrag,
//     RoadCheck, VehicleExhaustController (Exhausts = the two emitters), the input reader;
//     the "TruckSounds" instance as a child at the origin.
//   Exhaust/ExhaustLeft, Exhaust/ExhaustRight: ExaustScript.
//   Cabin/CabHigh/SteeringColumn/SteeringWheel: VolanteTrucksRotate.
//   ParkingSensorFront: VerificarParking (front); ParkingSensorBack: VerificarParking (back).
//   CitySpawner: VXCidadeSpawner; MountainSpawner: VXMontanhaSpawner.
//   RoadSensor: the road-check contact (its trigger reports reach RoadCheck on the root).
//
// Trailer "Trucks/Trailers/<CargoType>" (root: Rigidbody, TrailerController with its truck's
// trailer tuning, WheelAnimator; tag "Vehicle", layer PlayerTruck). Children: Kingpin, Colliders/*,
// Body, Cargo, Wheels/*, lamps [LIGHT_REAR] [LIGHT_BRAKE] [LIGHT_BLINK_LEFT]
// [LIGHT_BLINK_RIGHT] (direct children; TrailerLightsController goes on the root),
// ParkingSensorBack (VerificarParking back), FakeShadow.
//
// Traffic car "TrafficCars/<type>": Triggers/FrontSensor, Triggers/LaneChangeSensor,
// Colliders/Wheel* (WheelCollider), Model/Car with the four wheel pivots first (front two
// steered; pivot local Euler (0, 0, 270) = straight, tyre first child), Model/Car/Body (the paint:
// its material's "_Color" is the car's colour) and Model/Car/Detail (shown near the camera);
// Colliders/Body (the body box, tagged "Vehicle"); root: Rigidbody, VehicleColorPresets, lamps [LIGHT_FRONT] [LIGHT_BRAKE]
// [LIGHT_REAR]; tag "Vehicle", layer Traffic. TrafficSystemCar and VehicleLightsController
// (isTrafficCar) go on the root.

namespace content::vehicles {

void registerVehicleTemplates();
// Scene "VehicleTestScene" (build index kVehicleTestSceneIndex): a test track with a truck and its
// trailer, a chase camera and keyboard driving.
void registerVehicleTestScene(engine::Engine& engine);

inline constexpr const char* kVehicleTestScene = "VehicleTestScene";
inline constexpr int kVehicleTestSceneIndex = 20;

// Which truck the test scene builds next time it loads (default peperbelt386).
void setVehicleTestTruck(std::string_view truckId);
const std::string& vehicleTestTruck();

using gameplay::trucks::kTrailerPrefix;
using gameplay::trucks::kTruckPrefix;
inline constexpr const char* kTrafficPrefix = "TrafficCars/";

// The trailer each tractor pulls on its missions; empty for rigid trucks.
std::string trailerNameFor(std::string_view truckId);
// Every trailer template name and every traffic car template path.
std::vector<std::string> trailerNames();
std::vector<std::string> trafficCarPaths();

using gameplay::trucks::hitchTrailer;

}  // namespace content::vehicles
