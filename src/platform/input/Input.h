#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/InputAxis.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace engine {

// Keys that tilt the emulated accelerometer when the device has no sensor (desktop).
struct AccelerometerEmulation {
    bool enabled = true;
    Key left = Key::LeftArrow;
    Key right = Key::RightArrow;
    Key forward = Key::UpArrow;
    Key back = Key::DownArrow;
    float maxTilt = 1.0f;   // g along x / y with the key held
    float rate = 3.0f;      // g per second toward the target
};

// The engine's input state: keys, named axes, pointer and touches, accelerometer, gamepads.
//
// One frame of input runs in three steps, always in this order:
//   beginFrame(dt)  forgets last frame's transitions (went down / went up, ended touches, deltas);
//                   dt is the unscaled frame time.
//   feed            backends report what happened: pressKey, pointerDown, touchBegan, ...
//   endFrame()      integrates axes and the emulated accelerometer over dt.
// Game code reads the state after endFrame() and until the next beginFrame(). Nothing here reads
// a clock or a device, so the same feed gives the same state.
class Input {
public:
    static constexpr int kMaxGamepads = 4;

    Input();  // with defaultAxes()

    // --- frame ---
    void beginFrame(float dt);
    void endFrame();

    // --- feed (backends) ---
    void pressKey(Key key);
    void releaseKey(Key key);
    // Drops every held key, button and touch, as when the window loses focus.
    void releaseAll();

    // Mouse buttons 0 (left), 1 (right), 2 (middle); they are also keys Mouse0..Mouse2.
    void pointerDown(int button, glm::vec2 position);
    void pointerMove(glm::vec2 position);
    void pointerUp(int button, glm::vec2 position);
    void scrollWheel(float notches);

    // Touch ids are small numbers chosen by the backend; freeTouchId() gives the lowest unused one.
    void touchBegan(int id, glm::vec2 position);
    void touchMoved(int id, glm::vec2 position);
    void touchEnded(int id, glm::vec2 position);
    void touchCancelled(int id);
    int freeTouchId() const;

    // In g, device frame: flat on a table, face up, reads (0, 0, -1); tilting the right edge
    // down gives +x.
    void setAcceleration(glm::vec3 g);
    void setAccelerometerSensorPresent(bool present);

    void setGamepadConnected(int pad, bool connected);
    void setGamepadAxis(int pad, GamepadAxis axis, float value);
    // `button` is one of the Gamepad* keys; the key is held while any pad holds it.
    void setGamepadButton(int pad, Key button, bool down);

    void setScreenSize(glm::ivec2 pixels);

    // --- configuration ---
    // On the mobile target the mouse's left button acts as touch 0 (and real touches avoid id 0).
    void setMouseActsAsTouch(bool enabled);
    bool mouseActsAsTouch() const { return mouseAsTouch_; }
    // Defines or replaces (same name) an axis; its value starts at 0.
    AxisId defineAxis(AxisDefinition definition);
    AxisId findAxis(std::string_view name) const;
    const AxisDefinition& axisDefinition(AxisId id) const;
    void setAccelerometerEmulation(const AccelerometerEmulation& emulation);

    // --- queries ---
    bool isHeld(Key key) const;
    bool wentDown(Key key) const;  // pressed during this frame
    bool wentUp(Key key) const;    // released during this frame
    bool anyKeyHeld() const;
    bool anyKeyWentDown() const;

    float axis(AxisId id) const;
    float axis(std::string_view name) const;      // unknown names read 0 and are logged once
    float axisRaw(AxisId id) const;               // -1, 0, +1 from keys, or the gamepad value
    float axisRaw(std::string_view name) const;

    // Axes that on-screen widgets publish (the steering wheel); they keep their value until set.
    void setVirtualAxis(std::string_view name, float value);
    float virtualAxis(std::string_view name) const;

    glm::vec2 pointerPosition() const { return pointer_; }
    glm::vec2 pointerDelta() const { return pointer_ - pointerAtFrameStart_; }
    float scrollDelta() const { return scroll_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* findTouch(int id) const;
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    glm::vec3 acceleration() const { return acceleration_; }
    bool accelerometerSensorPresent() const { return sensorPresent_; }

    bool gamepadConnected(int pad) const;
    int gamepadCount() const;
    float gamepadAxis(int pad, GamepadAxis axis) const;

    glm::ivec2 screenSize() const { return screen_; }
    float deltaTime() const { return dt_; }

private:
    struct AxisState {
        AxisDefinition definition;
        float keys = 0.0f;  // the smoothed keyboard part
        float value = 0.0f;
        float raw = 0.0f;
    };
    struct Gamepad {
        bool connected = false;
        std::array<float, kGamepadAxisCount> axes{};
        std::bitset<kKeyCount> buttons;
    };

    int axisIndex(std::string_view name) const;
    void updateAxis(AxisState& state) const;
    float gamepadValue(const AxisDefinition& definition) const;
    void updateEmulatedAccelerometer();
    void reportUnknownAxis(std::string_view name) const;
    Touch* touchById(int id);

    std::bitset<kKeyCount> held_, down_, up_;
    std::vector<AxisState> axes_;
    std::vector<std::pair<std::string, float>> virtualAxes_;
    mutable std::vector<std::string> reportedUnknownAxes_;

    glm::vec2 pointer_{0.0f};
    glm::vec2 pointerAtFrameStart_{0.0f};
    float scroll_ = 0.0f;
    bool mouseAsTouch_ = false;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pointerEvents_;

    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
    bool sensorPresent_ = false;
    AccelerometerEmulation emulation_;

    std::array<Gamepad, kMaxGamepads> gamepads_{};
    glm::ivec2 screen_{1280, 720};
    float dt_ = 0.0f;
};

}  // namespace engine
