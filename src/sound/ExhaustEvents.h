#pragma once

// What the sound manager tells the truck's exhaust stacks: they puff with the throttle in first
// gear and at every upshift. Published on the engine's notifications.
namespace sound {

struct ExhaustThrottle {
    float throttle = 0.0f;  // 0 ... 1
};

struct ExhaustGearChanged {
    int gear = 1;  // the gear just engaged
};

}  // namespace sound
