/*
 * Builds the starting set of axes, which the Input constructor hands to defineAxis one by one.
 * Fields not set here keep the defaults of AxisDefinition, and a repeated name would replace the
 * earlier axis.
 */
#include "platform/input/InputAxis.h"

namespace engine {

std::vector<AxisDefinition> defaultAxes() {
    std::vector<AxisDefinition> axes;

    AxisDefinition horizontal;
    horizontal.name = "Horizontal";
    horizontal.positive = {Key::RightArrow, Key::D, Key::GamepadDPadRight};
    horizontal.negative = {Key::LeftArrow, Key::A, Key::GamepadDPadLeft};
    horizontal.gamepad = {{GamepadAxis::LeftX, 1.0f}};
    axes.push_back(horizontal);

    AxisDefinition vertical;
    vertical.name = "Vertical";
    vertical.positive = {Key::UpArrow, Key::W, Key::GamepadDPadUp};
    vertical.negative = {Key::DownArrow, Key::S, Key::GamepadDPadDown};
    // The sources are summed, so both triggers fully pressed cancel out: 1 - 1 = 0.
    vertical.gamepad = {{GamepadAxis::LeftY, -1.0f},
                        {GamepadAxis::RightTrigger, 1.0f},
                        {GamepadAxis::LeftTrigger, -1.0f}};
    axes.push_back(vertical);

    AxisDefinition throttle;
    throttle.name = "Throttle";
    throttle.gamepad = {{GamepadAxis::RightTrigger, 1.0f}};
    throttle.deadZone = 0.05f;
    axes.push_back(throttle);

    AxisDefinition brake;
    brake.name = "Brake";
    brake.gamepad = {{GamepadAxis::LeftTrigger, 1.0f}};
    brake.deadZone = 0.05f;
    axes.push_back(brake);

    AxisDefinition jump;
    jump.name = "Jump";
    jump.positive = {Key::Space, Key::GamepadA};
    // At 1000 units per second, any frame of 1 ms or longer covers the whole way between 0 and 1,
    // so the axis acts as a switch.
    jump.sensitivity = 1000.0f;
    jump.gravity = 1000.0f;
    axes.push_back(jump);

    AxisDefinition wheel;
    wheel.name = "Mouse ScrollWheel";
    wheel.wheelScale = 0.1f;
    axes.push_back(wheel);

    return axes;
}

}  // namespace engine
