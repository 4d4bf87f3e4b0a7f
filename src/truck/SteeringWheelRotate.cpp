/*
 * Turns the joystick knob's horizontal offset into a rotation about z every frame.
 */
#include "truck/SteeringWheelRotate.h"

#include "controls/Joystick.h"
#include "platform/core/Engine.h"

using namespace engine;

void SteeringWheelRotate::start() {
    if (!joystick.get()) joystick = Engine::current().world().findObjectOfType<Joystick>(true);
}

void SteeringWheelRotate::update() {
    Joystick* j = joystick.get();
    if (!j || j->MovementRange == 0) return;
    newPos = j->newPos;
    // With a MovementRange of 100, an x of 50 gives -37.5 degrees.
    transform().setLocalRotation(math::fromEuler({0.0f, 0.0f, -75.0f * newPos.x / static_cast<float>(j->MovementRange)}));
}
