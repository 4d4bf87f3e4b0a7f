#pragma once

#include <cstdint>

// Modes of the vehicle camera: three for driving, four garage shots. ChangeCamera() may step past
// Side to a value with no step of its own.
enum class CameraMode : std::int32_t {
    Fixed = 0,         // driver's seat with look-around
    SmoothFollow = 1,  // chase
    MouseOrbit = 2,    // orbit, turned by dragging
    Rotate = 3,        // garage: slow orbit
    FrontZoom = 4,     // garage: slow counter-orbit from the front
    FrontZoom2 = 5,    // garage: slide across the front
    Side = 6,          // garage: slide along the side
};

constexpr bool isGarageShot(CameraMode mode) { return mode >= CameraMode::Rotate && mode <= CameraMode::Side; }
constexpr bool isDrivingMode(CameraMode mode) { return mode >= CameraMode::Fixed && mode <= CameraMode::MouseOrbit; }

// The garage-shot loop: how long each shot lasts and which one follows it.
struct GarageShotStep {
    float seconds;
    CameraMode next;
};

constexpr GarageShotStep garageShotStep(CameraMode shot) {
    switch (shot) {
        case CameraMode::Rotate: return {20.0f, CameraMode::FrontZoom};
        case CameraMode::FrontZoom: return {10.0f, CameraMode::FrontZoom2};
        case CameraMode::FrontZoom2: return {3.5f, CameraMode::Side};
        case CameraMode::Side: return {6.0f, CameraMode::Rotate};
        default: return {0.0f, shot};
    }
}

// The driving cycle: orbit -> driver's seat -> chase -> orbit. Outside the driving modes the mode
// number just goes up by one.
constexpr CameraMode nextCameraMode(CameraMode mode) {
    return mode == CameraMode::MouseOrbit ? CameraMode::Fixed
                                          : static_cast<CameraMode>(static_cast<std::int32_t>(mode) + 1);
}
