#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace content::vehicles {

// Keyboard driving for the test track: arrows or WASD, Space for the handbrake. The real driver
// controls come with the input reader.
class TestDriveInput : public engine::Component {
public:
    float steerRate = 2.5f;  // steering travel per second
    void update() override;

private:
    float steer_ = 0.0f;
};


}  // namespace content::vehicles
