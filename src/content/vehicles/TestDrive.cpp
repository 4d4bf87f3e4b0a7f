/*
 * Turns held keys into steering, throttle and handbrake on each update and hands them to the
 * VehicleController on the same object; without that component or an input system it does nothing.
 */
#include "content/vehicles/TestDrive.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace content::vehicles {

void TestDriveInput::update() {
    auto* vehicle = getComponent<VehicleController>();
    InputSystem* inputs = InputSystem::current();
    if (!vehicle || !inputs) return;
    const Input& in = inputs->input();
    auto held = [&](Key a, Key b) { return in.isHeld(a) || in.isHeld(b); };
    const float wanted = (held(Key::RightArrow, Key::D) ? 1.0f : 0.0f) - (held(Key::LeftArrow, Key::A) ? 1.0f : 0.0f);
    const float step = steerRate * time().deltaTime;
    // Moves towards the wanted value by at most step, without overshooting: 2.5 per second over a
    // 0.02 s frame is 0.05, so centre to full lock takes 0.4 s.
    steer_ += std::clamp(wanted - steer_, -step, step);
    VehicleInputs drive;
    drive.steering = steer_;
    // Down brakes while rolling forward and reverses once stopped, as the vehicle physics does.
    drive.throttle = (held(Key::UpArrow, Key::W) ? 1.0f : 0.0f) - (held(Key::DownArrow, Key::S) ? 1.0f : 0.0f);
    drive.handbrake = in.isHeld(Key::Space) ? 1.0f : 0.0f;
    vehicle->setInputs(drive);
}


}  // namespace content::vehicles
