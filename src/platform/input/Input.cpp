/*
 * Collects fed events into per-frame state and turns that state into axis values. Keyboard keys,
 * mouse buttons and gamepad buttons all meet in held_, which pressKey and releaseKey change
 * together with the transition bits down_ and up_. Mouse button 0 can also drive touch 0 through
 * the same functions that real fingers use. Keys and touches change as soon as they are fed, but
 * axis values and the emulated tilt are worked out in endFrame() from held_, the pads, the wheel
 * total and the dt stored by beginFrame().
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::size_t bit(Key key) { return static_cast<std::size_t>(key); }

// Lands exactly on the target instead of overshooting: 0.9 toward 1 with a step of 0.3 gives 1,
// not 1.2. maxStep must not be negative, or the value would move away from the target.
float moveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

float sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Other buttons become Key::None, which pressKey and releaseKey ignore, so they only move the
// pointer.
Key mouseKey(int button) {
    switch (button) {
        case 0: return Key::Mouse0;
        case 1: return Key::Mouse1;
        case 2: return Key::Mouse2;
        default: return Key::None;
    }
}

// Read by an assertion only.
[[maybe_unused]] bool isGamepadButton(Key key) { return key >= Key::GamepadA && key <= Key::GamepadDPadRight; }

}  // namespace

Input::Input() {
    for (auto& definition : defaultAxes()) defineAxis(std::move(definition));
}

void Input::beginFrame(float dt) {
    assert(dt >= 0.0f);
    dt_ = dt;
    down_.reset();
    up_.reset();
    scroll_ = 0.0f;
    // pointerDelta() measures from here, so it gives the net movement of the frame however many
    // moves are fed.
    pointerAtFrameStart_ = pointer_;
    pointerEvents_.clear();
    // Finished touches stay listed through the frame in which they ended, so that game code can
    // still see their last phase.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void Input::endFrame() {
    for (AxisState& state : axes_) updateAxis(state);
    updateEmulatedAccelerometer();
}

// Acts only on a change from up to held. A tap that starts and finishes within one frame leaves
// down_ and up_ both set and held_ false, so wentDown() still catches it.
void Input::pressKey(Key key) {
    if (key == Key::None || held_[bit(key)]) return;  // key repeat is not a new press
    held_[bit(key)] = true;
    down_[bit(key)] = true;
}

void Input::releaseKey(Key key) {
    if (key == Key::None || !held_[bit(key)]) return;
    held_[bit(key)] = false;
    up_[bit(key)] = true;
}

// Pad buttons are cleared as well because setGamepadButton rebuilds the shared key from them, and
// a stale bit could press the key again. Stick and trigger values are left alone.
void Input::releaseAll() {
    for (std::size_t i = 1; i < kKeyCount; ++i) releaseKey(static_cast<Key>(i));
    for (Gamepad& pad : gamepads_) pad.buttons.reset();
    for (Touch& t : touches_) {
        // touchCancelled changes the entry in place and erases nothing, so this loop over touches_
        // stays valid.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) touchCancelled(t.id);
    }
}

// On a fresh press the move comes while Mouse0 is not yet held, so the jump to the press position
// is not reported as touch movement. wasHeld must be read before pressKey sets the bit; it stops a
// repeated down from beginning touch 0 again.
void Input::pointerDown(int button, glm::vec2 position) {
    pointerMove(position);
    const Key key = mouseKey(button);
    const bool wasHeld = key != Key::None && held_[bit(key)];
    pressKey(key);
    if (button == 0 && mouseAsTouch_ && !wasHeld) touchBegan(0, position);
}

void Input::pointerMove(glm::vec2 position) {
    pointer_ = position;
    if (mouseAsTouch_ && held_[bit(Key::Mouse0)]) touchMoved(0, position);
}

// Moves before releasing, while Mouse0 still counts as held, so touch 0 gets its last Moved event
// and then Ended at the same position. If releaseAll() has already dropped the button, wasHeld is
// false and no touch is ended.
void Input::pointerUp(int button, glm::vec2 position) {
    pointerMove(position);
    const Key key = mouseKey(button);
    const bool wasHeld = key != Key::None && held_[bit(key)];
    releaseKey(key);
    if (button == 0 && mouseAsTouch_ && wasHeld) touchEnded(0, position);
}

void Input::scrollWheel(float notches) { scroll_ += notches; }

// The result points into touches_, so it must not be used after an entry is added or erased.
Touch* Input::touchById(int id) {
    for (Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

const Touch* Input::findTouch(int id) const {
    for (const Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

// Keeps at most one entry per id, which touchById and findTouch rely on when they return the first
// match. After a quick lift and return, pointerEvents_ still holds both the old Ended and the new
// Began.
void Input::touchBegan(int id, glm::vec2 position) {
    if (Touch* t = touchById(id)) {
        if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Cancelled) {
            touchMoved(id, position);  // a second "down" for a finger already down is a move
            return;
        }
        // The same finger lifted and came down again within one frame: it is a new touch.
        std::erase_if(touches_, [id](const Touch& other) { return other.id == id; });
    }
    touches_.push_back({id, position, glm::vec2(0.0f), TouchPhase::Began});
    pointerEvents_.push_back({id, TouchPhase::Began, position});
}

// Deltas add up over the frame: moves from (10, 10) to (13, 10) and on to (14, 12) give a
// deltaPosition of (4, 2) and two Moved events. Unknown or finished ids are ignored.
void Input::touchMoved(int id, glm::vec2 position) {
    Touch* t = touchById(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
    if (position == t->position) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame stays Began even if it moves, or code that polls phases once a
    // frame would miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    pointerEvents_.push_back({id, TouchPhase::Moved, position});
}

// The last stretch goes into deltaPosition without a Moved event of its own.
void Input::touchEnded(int id, glm::vec2 position) {
    Touch* t = touchById(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    pointerEvents_.push_back({id, TouchPhase::Ended, position});
}

void Input::touchCancelled(int id) {
    Touch* t = touchById(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return;
    t->phase = TouchPhase::Cancelled;
    pointerEvents_.push_back({id, TouchPhase::Cancelled, t->position});
}

// An ended touch occupies its id until the next beginFrame(), so the id is not handed out again in
// the same frame. Nothing is reserved: two calls with no touchBegan between them return the same
// id.
int Input::freeTouchId() const {
    for (int id = mouseAsTouch_ ? 1 : 0;; ++id) {
        if (!findTouch(id)) return id;
    }
}

void Input::setAcceleration(glm::vec3 g) { acceleration_ = g; }

void Input::setAccelerometerSensorPresent(bool present) { sensorPresent_ = present; }

void Input::setGamepadConnected(int pad, bool connected) {
    assert(pad >= 0 && pad < kMaxGamepads);
    Gamepad& gamepad = gamepads_[static_cast<std::size_t>(pad)];
    if (!connected) {
        // Going through setGamepadButton lets the shared key go up only if no other pad still
        // holds it.
        for (std::size_t i = 0; i < kKeyCount; ++i) {
            if (gamepad.buttons[i]) setGamepadButton(pad, static_cast<Key>(i), false);
        }
        gamepad.axes.fill(0.0f);
    }
    gamepad.connected = connected;
}

void Input::setGamepadAxis(int pad, GamepadAxis axis, float value) {
    assert(pad >= 0 && pad < kMaxGamepads);
    gamepads_[static_cast<std::size_t>(pad)].axes[static_cast<std::size_t>(axis)] =
        std::clamp(value, -1.0f, 1.0f);
}

// Derives the key from the buttons of all pads. With the same button held on pads 0 and 1,
// releasing it on pad 0 leaves anyPad true and pressKey finds the key already held; the release on
// pad 1 then sends the key up.
void Input::setGamepadButton(int pad, Key button, bool down) {
    assert(pad >= 0 && pad < kMaxGamepads);
    assert(isGamepadButton(button));
    gamepads_[static_cast<std::size_t>(pad)].buttons[bit(button)] = down;
    bool anyPad = false;
    for (const Gamepad& gamepad : gamepads_) anyPad = anyPad || gamepad.buttons[bit(button)];
    if (anyPad) {
        pressKey(button);
    } else {
        releaseKey(button);
    }
}

void Input::setScreenSize(glm::ivec2 pixels) { screen_ = pixels; }

void Input::setMouseActsAsTouch(bool enabled) { mouseAsTouch_ = enabled; }

// deadZone must stay below 1 because gamepadValue divides by 1 - deadZone. A replaced axis keeps
// its slot and no axis is ever removed, so AxisIds handed out earlier remain valid.
AxisId Input::defineAxis(AxisDefinition definition) {
    assert(!definition.name.empty());
    assert(definition.sensitivity >= 0.0f && definition.gravity >= 0.0f);
    assert(definition.deadZone >= 0.0f && definition.deadZone < 1.0f);
    const int existing = axisIndex(definition.name);
    if (existing >= 0) {
        axes_[static_cast<std::size_t>(existing)] = {std::move(definition), 0.0f, 0.0f, 0.0f};
        return {static_cast<std::uint32_t>(existing)};
    }
    axes_.push_back({std::move(definition), 0.0f, 0.0f, 0.0f});
    return {static_cast<std::uint32_t>(axes_.size() - 1)};
}

int Input::axisIndex(std::string_view name) const {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].definition.name == name) return static_cast<int>(i);
    }
    return -1;
}

AxisId Input::findAxis(std::string_view name) const {
    const int index = axisIndex(name);
    return index < 0 ? AxisId{} : AxisId{static_cast<std::uint32_t>(index)};
}

const AxisDefinition& Input::axisDefinition(AxisId id) const {
    assert(id.valid() && id.index < axes_.size());
    return axes_[id.index].definition;
}

void Input::setAccelerometerEmulation(const AccelerometerEmulation& emulation) { emulation_ = emulation; }

// Pads are not added together: the connected pad with the largest deflection wins, and on a tie
// the lower index does.
float Input::gamepadValue(const AxisDefinition& definition) const {
    float best = 0.0f;
    for (const Gamepad& pad : gamepads_) {
        if (!pad.connected) continue;
        float sum = 0.0f;
        for (const GamepadAxisSource& source : definition.gamepad) {
            float v = pad.axes[static_cast<std::size_t>(source.axis)];
            // Rescale past the dead zone so the value still reaches 1 at full travel.
            const float magnitude = std::fabs(v);
            // With a dead zone of 0.19, a stick at 0.595 gives 0.405 / 0.81 = 0.5. Output starts
            // from 0 at the edge of the zone, so there is no jump there.
            v = magnitude <= definition.deadZone
                    ? 0.0f
                    : sign(v) * (magnitude - definition.deadZone) / (1.0f - definition.deadZone);
            sum += v * source.scale;
        }
        sum = std::clamp(sum, -1.0f, 1.0f);
        if (std::fabs(sum) > std::fabs(best)) best = sum;
    }
    return best;
}

// Opposite keys held together cancel to a target of 0, so the value falls back at the gravity
// rate. With a gravity of 0 it stays where it was.
void Input::updateAxis(AxisState& state) const {
    const AxisDefinition& d = state.definition;
    bool positive = false;
    bool negative = false;
    for (Key key : d.positive) positive = positive || held_[bit(key)];
    for (Key key : d.negative) negative = negative || held_[bit(key)];
    const float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);

    // The keyboard part carries over between frames; the gamepad and the wheel are read fresh.
    float keys = state.keys;
    if (target != 0.0f) {
        // With keys at -0.6, target 1, sensitivity 3 and dt 0.1, snap gives 0.3; without it the
        // result would be -0.3.
        if (d.snap && sign(keys) == -target) keys = 0.0f;
        keys = moveTowards(keys, target, d.sensitivity * dt_);
    } else {
        keys = moveTowards(keys, 0.0f, d.gravity * dt_);
    }
    state.keys = keys;

    float analog = gamepadValue(d);
    // The wheel part is not clamped: 15 notches at a scale of 0.1 give 1.5.
    if (d.wheelScale != 0.0f) {
        const float wheel = scroll_ * d.wheelScale;
        if (std::fabs(wheel) > std::fabs(analog)) analog = wheel;
    }
    // Whichever source is further from rest speaks for the axis.
    state.value = std::fabs(analog) > std::fabs(keys) ? analog : keys;
    // Raw compares with the unsmoothed target. With keys at 0.3 on the way to 1 and a stick at
    // 0.5, value is 0.5 but raw is 1.
    state.raw = std::fabs(analog) > std::fabs(target) ? analog : target;
}

void Input::updateEmulatedAccelerometer() {
    if (sensorPresent_ || !emulation_.enabled) return;
    const auto direction = [this](Key plus, Key minus) {
        return (held_[bit(plus)] ? 1.0f : 0.0f) - (held_[bit(minus)] ? 1.0f : 0.0f);
    };
    const float step = emulation_.rate * dt_;
    // Holding right from rest for 0.1 s at 3 g per second gives x = 0.3 and z of about -0.954.
    // With x and y both at 1 the remainder is -1, and the max below keeps the square root from
    // yielding NaN.
    const float x = moveTowards(acceleration_.x, direction(emulation_.right, emulation_.left) * emulation_.maxTilt, step);
    const float y = moveTowards(acceleration_.y, direction(emulation_.forward, emulation_.back) * emulation_.maxTilt, step);
    // Gravity keeps its length: what is not along x and y points out of the back of the device.
    const float z = -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    acceleration_ = {x, y, z};
}

bool Input::isHeld(Key key) const { return held_[bit(key)]; }
bool Input::wentDown(Key key) const { return down_[bit(key)]; }
bool Input::wentUp(Key key) const { return up_[bit(key)]; }
bool Input::anyKeyHeld() const { return held_.any(); }
bool Input::anyKeyWentDown() const { return down_.any(); }

// The list of reported names is mutable so that const queries can use it; without it a misspelt
// name would be logged on every read.
void Input::reportUnknownAxis(std::string_view name) const {
    for (const std::string& reported : reportedUnknownAxes_) {
        if (reported == name) return;
    }
    reportedUnknownAxes_.emplace_back(name);
    Log::error("Input: no axis named '" + std::string(name) + "'");
}

// Indexes directly, while the overload by name searches the list. An id from a failed findAxis
// trips the assertion instead of reading 0.
float Input::axis(AxisId id) const {
    assert(id.valid() && id.index < axes_.size());
    return axes_[id.index].value;
}

float Input::axisRaw(AxisId id) const {
    assert(id.valid() && id.index < axes_.size());
    return axes_[id.index].raw;
}

float Input::axis(std::string_view name) const {
    const int index = axisIndex(name);
    if (index < 0) {
        reportUnknownAxis(name);
        return 0.0f;
    }
    return axes_[static_cast<std::size_t>(index)].value;
}

float Input::axisRaw(std::string_view name) const {
    const int index = axisIndex(name);
    if (index < 0) {
        reportUnknownAxis(name);
        return 0.0f;
    }
    return axes_[static_cast<std::size_t>(index)].raw;
}

// Virtual axes live apart from axes_: axis() does not find them and endFrame() does not smooth
// them.
void Input::setVirtualAxis(std::string_view name, float value) {
    for (auto& [axisName, axisValue] : virtualAxes_) {
        if (axisName == name) {
            axisValue = value;
            return;
        }
    }
    virtualAxes_.emplace_back(std::string(name), value);
}

float Input::virtualAxis(std::string_view name) const {
    for (const auto& [axisName, axisValue] : virtualAxes_) {
        if (axisName == name) return axisValue;
    }
    return 0.0f;
}

// Takes any integer, unlike the setters, which assert the range. gamepadAxis relies on this as its
// bounds check.
bool Input::gamepadConnected(int pad) const {
    return pad >= 0 && pad < kMaxGamepads && gamepads_[static_cast<std::size_t>(pad)].connected;
}

int Input::gamepadCount() const {
    return static_cast<int>(std::count_if(gamepads_.begin(), gamepads_.end(),
                                          [](const Gamepad& pad) { return pad.connected; }));
}

float Input::gamepadAxis(int pad, GamepadAxis axis) const {
    if (!gamepadConnected(pad)) return 0.0f;
    return gamepads_[static_cast<std::size_t>(pad)].axes[static_cast<std::size_t>(axis)];
}

}  // namespace engine
