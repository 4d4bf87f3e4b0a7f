#pragma once

#include "platform/core/Component.h"
#include "platform/input/Key.h"

namespace engine {
class Rigidbody;
}

// Developer aid: pushes, lifts, spins or stops the vehicle body from the keyboard while a key is
// held. Attached only when the preference DEVELOPER_FORCES is 1.
class NitroMothafocka : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> mybody;
    engine::Key pushKey = engine::Key::N;
    engine::Key liftKey = engine::Key::J;
    engine::Key spinKey = engine::Key::T;
    engine::Key stopKey = engine::Key::M;

    static constexpr float kPushPerKg = 500.0f;
    static constexpr float kLift = 50000.0f;
    static constexpr float kSpin = 5000000.0f;
    static constexpr float kStop = 0.1f;

    // The preference that turns the developer forces on for the player's truck.
    static constexpr const char* kSetting = "DEVELOPER_FORCES";

    void start() override;
    void fixedUpdate() override;
};

// Marker for vehicles the developer forces may be attached to; nothing of its own.
class NitroAttacher : public engine::Component {};
