#pragma once

namespace engine {

// The engine clock. Scaled time stops at time scale 0 (and fixed steps with it); real time never does.
struct Time {
    float deltaTime = 0.0f;           // scaled frame time
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double time = 0.0;                // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    long frameCount = 0;
    int targetFrameRate = -1;         // -1: as fast as the platform allows
    bool inFixedStep = false;
};

}  // namespace engine
