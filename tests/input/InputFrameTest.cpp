/*
 * Checks what Input reports about keys, touches, the mouse, tilt and lost focus once a frame is
 * closed. Events go in between beginFrame and endFrame, and the results are read after endFrame.
 * Held keys and resting fingers carry over into the next frame, while presses, releases and ended
 * touches show for one frame. Touches can be read in two ways: as one phase per finger, or as the
 * ordered list of pointer events.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

TEST(InputKeys, DownHeldAndUpAcrossFrames) {
    enum Action { None, Press, Release, PressAndRelease };
    struct Frame {
        Action action;
        bool down, held, up;
    };
    const Frame frames[] = {
        {None, false, false, false},
        {Press, true, true, false},
        {None, false, true, false},
        {Press, false, true, false},  // a repeat while held is no new press
        {Release, false, false, true},
        {None, false, false, false},
        {PressAndRelease, true, false, true},  // a tap inside one frame is still seen
        {None, false, false, false},
    };
    // One Input serves the whole table, so a row depends on those before it: the second Press is a
    // repeat only because the key is still down.
    Input input;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        input.beginFrame(1.0f / 60.0f);
        // Two separate tests, not an else, let PressAndRelease do both, with the press first.
        if (frames[i].action == Press || frames[i].action == PressAndRelease) input.pressKey(Key::Escape);
        if (frames[i].action == Release || frames[i].action == PressAndRelease) input.releaseKey(Key::Escape);
        input.endFrame();
        EXPECT_EQ(input.wentDown(Key::Escape), frames[i].down) << "frame " << i;
        EXPECT_EQ(input.isHeld(Key::Escape), frames[i].held) << "frame " << i;
        EXPECT_EQ(input.wentUp(Key::Escape), frames[i].up) << "frame " << i;
    }
}

TEST(InputKeys, NamesRoundTripIgnoringCase) {
    // The round trip begins at value 1 and leaves out 0. The checks below show that "None" is not
    // accepted as a key name, and neither is a shortened one such as "Up".
    for (std::size_t i = 1; i < engine::kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        EXPECT_EQ(engine::keyFromName(engine::keyName(key)), key) << engine::keyName(key);
    }
    EXPECT_EQ(engine::keyFromName("uparrow"), Key::UpArrow);
    EXPECT_EQ(engine::keyFromName("Alpha7"), Key::Alpha7);
    EXPECT_FALSE(engine::keyFromName("Up"));
    EXPECT_FALSE(engine::keyFromName("None"));
}

TEST(InputTouch, PhasesDeltasAndOrderedEvents) {
    Input input;
    input.beginFrame(0.0f);
    input.touchBegan(0, {10, 10});
    input.touchMoved(0, {12, 10});  // still Began in the frame it started
    input.endFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);

    input.beginFrame(0.0f);
    // Touch 0 is still down, so the free id is 1.
    input.touchBegan(input.freeTouchId(), {50, 50});
    input.endFrame();
    // A finger without an event in this frame turns from Began to Stationary by itself.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[1].id, 1);

    input.beginFrame(0.0f);
    input.touchMoved(0, {15, 14});
    input.touchMoved(0, {20, 18});
    input.touchEnded(1, {50, 50});
    input.endFrame();
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Moved);
    // The delta runs from where the finger was at the end of the last frame with movement, (12,
    // 10), to the final (20, 18), and so sums up both moves.
    EXPECT_EQ(input.findTouch(0)->deltaPosition, glm::vec2(8, 8));
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Ended);
    // The event list does not merge moves: two moves and one end make three entries.
    EXPECT_EQ(input.pointerEvents().size(), 3u);

    input.beginFrame(0.0f);
    input.endFrame();
    EXPECT_EQ(input.touchCount(), 1);  // ended touches are gone the next frame
    EXPECT_EQ(input.findTouch(1), nullptr);

    // A tap shorter than a frame: the poll says Ended, the events say Began then Ended.
    input.beginFrame(0.0f);
    // Id 1 can be used again because its ended touch has left the list.
    input.touchBegan(1, {5, 5});
    input.touchEnded(1, {5, 5});
    input.endFrame();
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Ended);
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.pointerEvents()[1].phase, TouchPhase::Ended);
}

TEST(InputTouch, MouseActsAsTouchZeroOnlyWhenMobile) {
    for (bool mobile : {false, true}) {
        Input input;
        input.setMouseActsAsTouch(mobile);
        input.beginFrame(0.0f);
        input.pointerMove({100, 100});  // hovering is no touch
        input.pointerDown(0, {100, 100});
        input.endFrame();
        // The mouse button counts as held in both modes; the touch comes in addition to the key,
        // not in its place.
        EXPECT_TRUE(input.isHeld(Key::Mouse0));
        EXPECT_EQ(input.touchCount(), mobile ? 1 : 0) << "mobile " << mobile;
        if (mobile) {
            EXPECT_EQ(input.freeTouchId(), 1);  // real fingers keep off the mouse id
        }

        input.beginFrame(0.0f);
        input.pointerMove({130, 90});
        input.pointerUp(0, {130, 90});
        input.endFrame();
        // Measured against the previous frame's position: (130, 90) minus (100, 100).
        EXPECT_EQ(input.pointerDelta(), glm::vec2(30, -10));
        EXPECT_TRUE(input.wentUp(Key::Mouse0));
        if (mobile) {
            ASSERT_NE(input.findTouch(0), nullptr);
            // The pointer moved and was released in the same frame; Ended takes precedence over
            // Moved, and the touch still carries the final position.
            EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Ended);
            EXPECT_EQ(input.findTouch(0)->position, glm::vec2(130, 90));
        }
    }
}

TEST(InputAccelerometer, KeysTiltWithoutSensorAndSensorValueIsKept) {
    Input input;
    // Before the first frame the vector already has length 1 and points along -z, so a reader
    // never meets a zero vector.
    EXPECT_EQ(input.acceleration(), glm::vec3(0, 0, -1));
    input.beginFrame(0.1f);
    input.pressKey(Key::RightArrow);
    input.endFrame();
    EXPECT_NEAR(input.acceleration().x, 0.3f, 1e-5f);
    // The tilt keeps the vector at length 1: with x at 0.3 the other components together come to
    // about 0.954.
    EXPECT_NEAR(glm::length(input.acceleration()), 1.0f, 1e-5f);

    // The right arrow is still down from the frame before, but with a sensor present it no longer
    // tilts the result. The sensor's vector is passed on exactly, not scaled to length 1.
    input.setAccelerometerSensorPresent(true);
    input.beginFrame(0.1f);
    input.setAcceleration({-0.25f, 0.0f, -0.97f});
    input.endFrame();
    EXPECT_EQ(input.acceleration(), glm::vec3(-0.25f, 0.0f, -0.97f));
}

TEST(InputFocus, ReleaseAllLetsGoOfKeysButtonsAndTouches) {
    Input input;
    input.setGamepadConnected(0, true);
    input.beginFrame(0.0f);
    input.pressKey(Key::W);
    input.setGamepadButton(0, Key::GamepadA, true);
    input.touchBegan(0, {1, 1});
    // Called inside the frame, after the presses, so it must also undo input from that same frame.
    // W reports going up, which lets code waiting for a release finish.
    input.releaseAll();
    input.endFrame();
    EXPECT_FALSE(input.isHeld(Key::W));
    EXPECT_TRUE(input.wentUp(Key::W));
    EXPECT_FALSE(input.isHeld(Key::GamepadA));
    // The touch stays readable for this frame and ends as Cancelled, not Ended, so that a reader
    // can tell lost focus from a lifted finger.
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Cancelled);
}
