/*
 * Feeds hand-made SDL events to SdlInputBackend::handle and reads the outcome from Input, so no
 * window or device is needed. The small builders fill in the event fields, and each test wraps its
 * handle calls between beginFrame and endFrame, since edges and touch phases are worked out per
 * frame. Screen size must be set first where positions matter, because the conversion uses it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/SdlInputBackend.h"

using engine::Input;
using engine::Key;
using engine::SdlInputBackend;

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    // The braces zero the event, so fields not set here have a known value.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
// unlike the pixel positions of mouse events.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(SdlInputBackend, KeyCodesMapToNamedKeys) {
    // The ends of the letter, digit and keypad ranges are sampled. The Android back button arrives
    // as Escape, and a key without a counterpart gives Key::None.
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_UP, Key::UpArrow}, {SDLK_a, Key::A},         {SDLK_z, Key::Z},
        {SDLK_0, Key::Alpha0},   {SDLK_9, Key::Alpha9},    {SDLK_F12, Key::F12},
        {SDLK_LCTRL, Key::LeftControl}, {SDLK_KP_0, Key::Keypad0}, {SDLK_KP_9, Key::Keypad9},
        {SDLK_RETURN, Key::Return}, {SDLK_AC_BACK, Key::Escape}, {SDLK_VOLUMEUP, Key::None},
    };
    for (const auto& [code, key] : cases) {
        EXPECT_EQ(SdlInputBackend::keyFromSdl(code), key) << SDL_GetKeyName(code);
    }
}

TEST(SdlInputBackend, RepeatIsIgnoredAndYIsFlipped) {
    Input input;
    input.setScreenSize({800, 600});
    SdlInputBackend backend;
    input.beginFrame(0.0f);
    EXPECT_TRUE(backend.handle(keyEvent(SDL_KEYDOWN, SDLK_SPACE), input));
    input.endFrame();
    input.beginFrame(0.0f);
    // The repeat comes in a later frame than the real press, so a wentDown here could only come
    // from the repeat.
    backend.handle(keyEvent(SDL_KEYDOWN, SDLK_SPACE, true), input);
    backend.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), input);
    input.endFrame();
    EXPECT_TRUE(input.isHeld(Key::Space));
    EXPECT_FALSE(input.wentDown(Key::Space));
    // SDL counts y from the top and Input from the bottom: 600 - 50 = 550.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 550));
    EXPECT_TRUE(input.wentDown(Key::Mouse0));
}

TEST(SdlInputBackend, FingersGetSmallIdsAvoidingTheMouseOnMobile) {
    Input input;
    input.setScreenSize({1000, 500});
    input.setMouseActsAsTouch(true);
    SdlInputBackend backend;
    input.beginFrame(0.0f);
    backend.handle(finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f), input);
    backend.handle(finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f), input);
    input.endFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // Ids are handed out from 1 in order of arrival, whatever SDL's own finger id is, which leaves
    // 0 for the mouse acting as a touch.
    EXPECT_EQ(input.touches()[0].id, 1);
    // x is 0.5 * 1000 = 500; y is flipped, 500 - 0.25 * 500 = 375.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(500, 375));
    EXPECT_EQ(input.touches()[1].id, 2);

    // Lifting and landing take place in separate frames. Id 1 is free again while 2 is still down,
    // so the new finger must take 1 and not 3.
    input.beginFrame(0.0f);
    backend.handle(finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f), input);
    input.endFrame();
    input.beginFrame(0.0f);
    backend.handle(finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f), input);
    input.endFrame();
    EXPECT_EQ(input.findTouch(1)->phase, engine::TouchPhase::Began);  // the freed id is reused
}

TEST(SdlInputBackend, FocusLossReleasesHeldKeys) {
    Input input;
    SdlInputBackend backend;
    input.beginFrame(0.0f);
    backend.handle(keyEvent(SDL_KEYDOWN, SDLK_w), input);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The keys are released although handle returns false for this event.
    EXPECT_FALSE(backend.handle(focus, input));
    input.endFrame();
    EXPECT_FALSE(input.isHeld(Key::W));
}
