#include "truck/NitroMothafocka.h"

#include <glm/glm.hpp>

#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

void NitroMothafocka::start() { mybody = getComponent<Rigidbody>(); }

// Continuous forces every step the key is held, so their effect does not hang on the frame rate.
void NitroMothafocka::fixedUpdate() {
    Rigidbody* body = mybody.get();
    InputSystem* inputs = InputSystem::current();
    if (!body || !inputs) return;
    const Input& in = inputs->input();
    if (in.isHeld(pushKey)) {
        const vec3 v = body->velocity();
        // At rest there is no direction of motion, so no push.
        if (glm::length(v) > 1e-4f) body->addForce(glm::normalize(v) * body->mass * kPushPerKg);
    }
    const vec3 up = transform().up();
    if (in.isHeld(liftKey)) body->addForce(up * kLift);
    if (in.isHeld(spinKey)) {
        // A couple of two opposite forces one metre apart: pure torque about `up`.
        const vec3 right = transform().right();
        const vec3 forward = glm::cross(right, up);
        const vec3 c = body->worldCenterOfMass();
        body->addForceAtPosition(-forward * kSpin, c + right * 0.5f);
        body->addForceAtPosition(forward * kSpin, c - right * 0.5f);
    }
    if (in.isHeld(stopKey)) body->setVelocity(body->velocity() * kStop);
}
