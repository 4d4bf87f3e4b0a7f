#include "controls/VehicleStandardInput.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXTools.h"

using namespace engine;

void VehicleStandardInput::onEnable() {
    if (!target) target = getComponent<VehicleController>();
    Setup();
}

void VehicleStandardInput::Setup() {
    isMobile = VXTools::isMobilePlatform();
    keyboardOn = !isMobile;
}

void VehicleStandardInput::update() {
    VehicleController* vehicle = target.get();
    if (!vehicle || !InputSystem::current()) return;
    Input& in = input();
    if (keyboardOn) {
        steerInput = in.axis("Horizontal");
        const float vertical = in.axis("Vertical");
        forwardInput = vertical > 0.0f ? vertical : 0.0f;
        reverseInput = vertical < 0.0f ? -vertical : 0.0f;
        handbrakeInput = in.isHeld(Key::Space) ? 1.0f : handbrakeInput;
    }
    throttleInput = forwardInput - reverseInput;
    brakeInput = 0.0f;
    vehicle->steerInput = steerInput;
    vehicle->throttleInput = throttleInput;
    vehicle->brakeInput = brakeInput;
    vehicle->handbrakeInput = handbrakeInput;
}
