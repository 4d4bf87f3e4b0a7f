/*
 * Turns SDL events into calls on Input, with handle() as the single entry point and small lookup
 * functions that map SDL's codes to the engine's. Gamepads and fingers keep state between events:
 * pads_ ties SDL's instance ids to gamepad slots, and fingers_ ties SDL's finger ids to touch ids,
 * so later events reach the slot or touch that the first one set up. Codes with no counterpart
 * come back as Key::None, false or -1. openDevices() starts the controller and sensor subsystems,
 * and the destructor closes what was opened.
 */
#include "platform/input/SdlInputBackend.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Buttons outside this list give Key::None, which handle() takes as a sign to drop the event.
Key gamepadButtonKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::GamepadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::GamepadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START: return Key::GamepadStart;
        case SDL_CONTROLLER_BUTTON_GUIDE: return Key::GamepadGuide;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::GamepadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::GamepadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::GamepadDPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::GamepadDPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::GamepadDPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::GamepadDPadRight;
        default: return Key::None;
    }
}

// When the result is false, out is left untouched, so the caller must test the result before
// reading it.
bool gamepadAxis(int sdlAxis, GamepadAxis& out) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
        default: return false;
    }
}

// The numbers follow Mouse0 to Mouse2 in Key.h, not SDL's own order, in which the middle button
// comes before the right one. Extra buttons give -1 and are ignored by handle().
int mouseButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// The range cases work by offset, so they need the letters, digits, function keys and keypad
// digits to stay in unbroken ascending order in HAULIER_KEY_LIST. SDLK_c, for example, is 2 past
// SDLK_a and so becomes Key::A + 2, which is Key::C.
Key SdlInputBackend::keyFromSdl(std::int32_t code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    // SDL numbers the keypad digits 1 to 9 and then 0, while Key puts Keypad0 first, so zero can't
    // share this offset and has its own case below.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDLK_KP_1));
    }
    switch (code) {
        case SDLK_KP_0: return Key::Keypad0;
        case SDLK_KP_PERIOD: return Key::KeypadPeriod;
        case SDLK_KP_DIVIDE: return Key::KeypadDivide;
        case SDLK_KP_MULTIPLY: return Key::KeypadMultiply;
        case SDLK_KP_MINUS: return Key::KeypadMinus;
        case SDLK_KP_PLUS: return Key::KeypadPlus;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // the phone's back button
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_CAPSLOCK: return Key::CapsLock;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        case SDLK_PAUSE: return Key::Pause;
        default: return Key::None;
    }
}

// Devices are closed before the subsystems they belong to are shut down. If openDevices() never
// ran or failed, the mask is still 0 and there is no subsystem to quit.
SdlInputBackend::~SdlInputBackend() {
    for (Pad& pad : pads_) {
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    }
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (initialisedSubsystems_) SDL_QuitSubSystem(initialisedSubsystems_);
}

void SdlInputBackend::openDevices(Input& input) {
    const Uint32 wanted = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
    if (SDL_InitSubSystem(wanted) != 0) {
        Log::warning(std::string("Input: no game controllers or sensors: ") + SDL_GetError());
        return;
    }
    // Recorded only after a successful start, so that the destructor's quit matches a real init.
    initialisedSubsystems_ = wanted;
    // Ends at the first accelerometer that opens. One that fails to open leaves the pointer null,
    // and the search goes on to the next sensor.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
    input.setAccelerometerSensorPresent(accelerometer_ != nullptr);
    if (accelerometer_) Log::info(std::string("Input: accelerometer ") + SDL_SensorGetName(accelerometer_));
}

// The slot index is also the gamepad number given to Input. Empty slots are skipped by their null
// controller, and -1 means that no open pad has this id.
int SdlInputBackend::padSlot(std::int32_t instanceId) const {
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        if (pads_[i].controller && pads_[i].instanceId == instanceId) return static_cast<int>(i);
    }
    return -1;
}

// deviceIndex is a position in SDL's current device list and can change as devices come and go. It
// serves only to open the pad; from then on the instance id identifies it.
void SdlInputBackend::addController(int deviceIndex, Input& input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Takes the lowest free slot, so with 0 and 2 in use a new pad becomes 1, and pads already
    // connected keep their numbers.
    const auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.controller; });
    if (free == pads_.end()) {
        Log::warning("Input: more than " + std::to_string(Input::kMaxGamepads) + " gamepads; ignoring one");
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("Input: cannot open gamepad: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (padSlot(id) >= 0) {  // SDL reports pads present at start-up twice on some systems
        // Opening a controller that is already open returns the same one with its reference count
        // raised, so this close gives back the extra reference and the first slot stays usable.
        SDL_GameControllerClose(controller);
        return;
    }
    free->controller = controller;
    free->instanceId = id;
    input.setGamepadConnected(static_cast<int>(free - pads_.begin()), true);
    Log::info(std::string("Input: gamepad ") + SDL_GameControllerName(controller));
}

// Pads that were never given a slot, such as one turned away because the slots were full, are
// ignored here.
void SdlInputBackend::removeController(std::int32_t instanceId, Input& input) {
    const int slot = padSlot(instanceId);
    if (slot < 0) return;
    Pad& pad = pads_[static_cast<std::size_t>(slot)];
    SDL_GameControllerClose(pad.controller);
    // Clearing the slot makes it free for the next pad and keeps the destructor from closing the
    // same controller again.
    pad = {};
    input.setGamepadConnected(slot, false);
}

// The screen size is read afresh for each event, so events after a resize in the same batch use
// the new height. In a window 720 high, SDL's y of 80 becomes 640.
bool SdlInputBackend::handle(const SDL_Event& event, Input& input) {
    const glm::vec2 screen(input.screenSize());
    // SDL's window y grows downwards; ours grows upwards.
    const auto windowPoint = [&](float x, float y) { return glm::vec2(x, screen.y - y); };

    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key down counts as one press.
            if (!event.key.repeat) input.pressKey(keyFromSdl(event.key.keysym.sym));
            return true;
        case SDL_KEYUP:
            input.releaseKey(keyFromSdl(event.key.keysym.sym));
            return true;

        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger, handled below
            input.pointerMove(windowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = mouseButton(event.button.button);
            // An unmapped button still counts as handled, though nothing reaches Input.
            if (button < 0) return true;
            const glm::vec2 p = windowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.pointerDown(button, p);
            } else {
                input.pointerUp(button, p);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float notches = static_cast<float>(event.wheel.y);
            // With flipped ("natural") scrolling SDL reports the opposite sign; negating it gives
            // the same direction on both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            input.scrollWheel(notches);
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse, handled above
            // SDL gives finger positions as fractions of the window, from 0 to 1. In a 1280 by 720
            // window, (0.5, 0.25) becomes (640, 540) once y is turned upwards.
            const glm::vec2 p(event.tfinger.x * screen.x, (1.0f - event.tfinger.y) * screen.y);
            auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                       [&](const Finger& f) { return f.sdlId == event.tfinger.fingerId; });
            if (event.type == SDL_FINGERDOWN) {
                // A finger already in the list keeps its touch id if SDL reports it down again.
                if (finger == fingers_.end()) {
                    fingers_.push_back({event.tfinger.fingerId, input.freeTouchId()});
                    // push_back may move the vector's storage, so the iterator has to be taken
                    // again.
                    finger = fingers_.end() - 1;
                }
                input.touchBegan(finger->id, p);
            } else if (finger != fingers_.end()) {
                if (event.type == SDL_FINGERMOTION) {
                    input.touchMoved(finger->id, p);
                } else {
                    input.touchEnded(finger->id, p);
                    // Erased last, because touchEnded() above still needs the entry's id.
                    fingers_.erase(finger);
                }
            }
            return true;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL sends the device index here, but for a removed one the
            // instance id, hence the different parameters of the two methods.
            addController(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = padSlot(event.caxis.which);
            GamepadAxis axis;
            // axis has no value until gamepadAxis() returns true, so it may be read only inside
            // this branch.
            if (slot >= 0 && gamepadAxis(event.caxis.axis, axis)) {
                // Scales SDL's 16-bit value so that 32767 becomes 1.0 and 16384 about 0.5. The
                // sign is kept as SDL gives it, so a stick pulled down has a positive y.
                input.setGamepadAxis(slot, axis, static_cast<float>(event.caxis.value) / 32767.0f);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = padSlot(event.cbutton.which);
            const Key key = gamepadButtonKey(event.cbutton.button);
            // Both checks are needed: the pad may have no slot, and the button may have no Key.
            if (slot >= 0 && key != Key::None) {
                input.setGamepadButton(slot, key, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        }

        case SDL_SENSORUPDATE:
            // Updates from sensors other than the one opened in openDevices() are ignored.
            if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL gives m/s² with gravity pointing away from the ground; the game wants g with
                // a device lying face up reading z = -1.
                const float* d = event.sensor.data;
                // Lying face up, the device reports about (0, 0, 9.81), which becomes (0, 0, -1)
                // after the change of sign and the division.
                input.setAcceleration(-glm::vec3(d[0], d[1], d[2]) / SDL_STANDARD_GRAVITY);
            }
            return true;

        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // data1 is the new width and data2 the new height; the y flip and the finger
                // scaling above depend on them.
                input.setScreenSize({event.window.data1, event.window.data2});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.releaseAll();  // keys released while away would otherwise stay held
                fingers_.clear();     // their touches are cancelled; their ids are free again
            }
            return false;  // the window and renderer need these too

        default:
            return false;
    }
}

}  // namespace engine
