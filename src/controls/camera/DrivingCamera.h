#pragma once

namespace engine {
class GameObject;
}

class VehicleCameraController;

// Makes `camera` the driving camera of `truck`: adds the camera component and the vehicle camera
// if missing, aims them at the truck's "CoM" and "DriverFrontPos", starts in the orbit mode and
// detaches the camera from the truck. The camera key (C) then cycles orbit, driver's seat and chase.
// A truck without "CoM" is aimed at by its root and logged.
VehicleCameraController& attachDrivingCamera(engine::GameObject& camera, engine::GameObject& truck);

// Orbit and chase distances, heights and aim for the rig the camera follows (a tractor with a
// 13.6 m trailer while it follows none). The orbit mode frames the rig again as a drive starts.
void applyTruckCameraDistances(VehicleCameraController& camera);
