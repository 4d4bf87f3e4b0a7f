/*
 * Drives Input frame by frame and checks the axis values it works out from keys and gamepads. A
 * frame runs from beginFrame with its length in seconds, through the device events, to endFrame,
 * and axes are read after that. A table follows one self-defined axis through several frames; the
 * other tests use the built-in axes, a pad with dead zones and a name that does not exist.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

using engine::AxisDefinition;
using engine::GamepadAxis;
using engine::Input;
using engine::Key;

namespace {

// A frame of held keys; the axis value expected after it.
struct Step {
    std::vector<Key> held;
    float expected;
};

// Sensitivity and gravity are rates per second: 3 moves the value by 0.3 in a frame of 0.1 s.
struct AxisCase {
    const char* name;
    float sensitivity;
    float gravity;
    bool snap;
    std::vector<Step> steps;
};

// Sends a press or a release for both arrows in each frame, so `held` is the full state, not a
// change. Keys other than these two are ignored.
void runFrame(Input& input, const std::vector<Key>& held, float dt) {
    input.beginFrame(dt);
    for (Key key : {Key::RightArrow, Key::LeftArrow}) {
        bool wanted = false;
        for (Key k : held) wanted = wanted || k == key;
        if (wanted) {
            input.pressKey(key);
        } else {
            input.releaseKey(key);
        }
    }
    input.endFrame();
}

}  // namespace

TEST(InputAxis, SensitivityGravityAndSnapFollowTheKeys) {
    const std::vector<Key> right = {Key::RightArrow};
    const std::vector<Key> left = {Key::LeftArrow};
    const std::vector<Key> none = {};
    const std::vector<Key> both = {Key::LeftArrow, Key::RightArrow};
    // Rising stops at the limit: 0.9 + 0.3 gives 1.0. On reversal from 0.6, snap first drops to 0
    // and reaches -0.3, while without it the value only falls to 0.3. Both keys together count as
    // no input, so gravity 1 takes 0.5 to 0.4.
    const AxisCase cases[] = {
        // Frames of 0.1 s.
        {"rises at sensitivity, stops at 1", 3, 3, true, {{right, 0.3f}, {right, 0.6f}, {right, 0.9f}, {right, 1.0f}}},
        {"falls at gravity when released", 3, 2, true, {{right, 0.3f}, {right, 0.6f}, {none, 0.4f}, {none, 0.2f}, {none, 0.0f}, {none, 0.0f}}},
        {"snap restarts from 0 on reversal", 3, 3, true, {{right, 0.3f}, {right, 0.6f}, {left, -0.3f}, {left, -0.6f}}},
        {"without snap it travels back through 0", 3, 3, false, {{right, 0.3f}, {right, 0.6f}, {left, 0.3f}, {left, 0.0f}, {left, -0.3f}}},
        {"both keys held cancel out and fall back", 5, 1, true, {{right, 0.5f}, {both, 0.4f}, {both, 0.3f}}},
        {"zero gravity holds the value", 3, 0, true, {{left, -0.3f}, {none, -0.3f}, {none, -0.3f}}},
        {"huge sensitivity is instant", 1000, 1000, true, {{right, 1.0f}, {none, 0.0f}, {left, -1.0f}}},
    };
    for (const AxisCase& c : cases) {
        // A new Input for each case starts the axis at 0; a value left over from the case before
        // would shift the expected steps.
        Input input;
        AxisDefinition d;
        d.name = "Steer";
        d.positive = {Key::RightArrow};
        d.negative = {Key::LeftArrow};
        d.sensitivity = c.sensitivity;
        d.gravity = c.gravity;
        d.snap = c.snap;
        const auto id = input.defineAxis(d);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            runFrame(input, c.steps[i].held, 0.1f);
            EXPECT_NEAR(input.axis(id), c.steps[i].expected, 1e-5f) << c.name << ", frame " << i;
        }
    }
}

TEST(InputAxis, DefaultAxesReadArrowsLettersAndRawValue) {
    Input input;
    input.beginFrame(0.1f);
    input.pressKey(Key::D);
    input.pressKey(Key::S);
    input.endFrame();
    EXPECT_NEAR(input.axis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_NEAR(input.axis("Vertical"), -0.3f, 1e-5f);
    // The raw value skips the ramp: after 0.1 s the smoothed axis stands at 0.3, the raw one
    // already at 1.
    EXPECT_EQ(input.axisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(input.axisRaw("Vertical"), -1.0f);
}

TEST(InputAxis, GamepadStickAndTriggersWithDeadZone) {
    Input input;
    input.setGamepadConnected(1, true);
    input.beginFrame(1.0f / 60.0f);
    input.setGamepadAxis(1, GamepadAxis::LeftX, 0.1f);          // inside the dead zone
    // The stick's up is negative but Vertical reads +1, so the sign is turned. It also arrives in
    // full within 1/60 s, where a key would still be ramping.
    input.setGamepadAxis(1, GamepadAxis::LeftY, -1.0f);         // stick pushed up
    input.setGamepadAxis(1, GamepadAxis::RightTrigger, 0.525f);
    input.endFrame();
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_NEAR(input.axis("Vertical"), 1.0f, 1e-5f);
    // The range beyond the dead zone of 0.05 is stretched back to 0..1, so 0.525 reads as 0.475 /
    // 0.95 = 0.5 and there is no jump at the edge.
    EXPECT_NEAR(input.axis("Throttle"), (0.525f - 0.05f) / 0.95f, 1e-5f);
    EXPECT_EQ(input.axis("Brake"), 0.0f);

    // A key further from rest than the stick wins; unplugging the pad forgets its values.
    input.beginFrame(1.0f);
    // The frame lasts a whole second, which gives the key time to reach -1 in one go.
    input.pressKey(Key::LeftArrow);
    input.setGamepadAxis(1, GamepadAxis::LeftX, 0.5f);
    input.endFrame();
    EXPECT_EQ(input.axis("Horizontal"), -1.0f);
    // With a frame length of 0 no gravity can act, so the drop to 0 comes from the unplugging
    // itself.
    input.beginFrame(0.0f);
    input.setGamepadConnected(1, false);
    input.endFrame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    EXPECT_EQ(input.gamepadCount(), 0);
}

TEST(InputAxis, UnknownAxisReadsZeroAndIsLoggedOnce) {
    Input input;
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    engine::Log::clear();
    EXPECT_EQ(input.axis("Nitro"), 0.0f);
    EXPECT_EQ(input.axis("Nitro"), 0.0f);
    EXPECT_EQ(engine::Log::errorCount(), 1u);
    EXPECT_TRUE(engine::Log::contains("Nitro"));
    // Leaves no error behind in the shared log for tests that run later in the same process.
    engine::Log::clear();
}
