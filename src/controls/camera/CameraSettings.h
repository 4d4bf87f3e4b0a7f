#pragma once

#include "platform/core/Math.h"

// Tuning of the driving camera's orbit (also used by the driver's-seat look-around).
struct CameraOrbitSettings {
    float distance = 10.0f;
    float horizontalSpeed = 5.0f;   // degrees a frame of drag, whatever the drag speed
    float verticalSpeed = 2.5f;
    float distanceSpeed = 10.0f;    // metres per unit of the scroll-wheel axis
    float minVerticalAngle = -20.0f;
    float maxVerticalAngle = 80.0f;
    float minDistance = 5.0f;
    float maxDistance = 50.0f;
    float orbitDamping = 4.0f;
    float distanceDamping = 4.0f;
};

// Tuning of the chase camera.
struct CameraSmoothFollowSettings {
    float distance = 10.0f;
    float height = 5.0f;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    bool followVelocity = false;
    float velocityDamping = 5.0f;
};

// The four garage shots, in the truck root's frame (metres, Euler degrees).
struct CameraRotateSettings {
    engine::vec3 _position{0.0f};
};

struct CameraFrontZoomSettings {
    engine::vec3 _position{0.0f};
    engine::vec3 _rotation{0.0f};
};

struct CameraFrontZoom2Settings {
    engine::vec3 _StartPosition{0.0f};
    engine::vec3 _FinalPosition{0.0f};
    engine::vec3 _rotation{0.0f};
};

struct CameraSideSettings {
    engine::vec3 _StartPosition{0.0f};
    engine::vec3 _StartRotation{0.0f};
    engine::vec3 _FinalPosition{0.0f};
    engine::vec3 _FinalRotation{0.0f};
};
