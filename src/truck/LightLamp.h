#pragma once

#include <string_view>

#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

// Lamps are direct children named by a fixed tag and switched by their scale: 1 on, 0 off.
namespace truck::lamps {

inline constexpr const char* kFront = "[LIGHT_FRONT]";
inline constexpr const char* kRear = "[LIGHT_REAR]";
inline constexpr const char* kBrake = "[LIGHT_BRAKE]";
inline constexpr const char* kBlinkRight = "[LIGHT_BLINK_RIGHT]";
inline constexpr const char* kBlinkLeft = "[LIGHT_BLINK_LEFT]";
inline constexpr const char* kExtra = "[LIGHT_EXTRA]";

// The direct child of `owner` with that name, or none.
engine::GameObject* find(engine::GameObject& owner, std::string_view tag);
// Switches a lamp; a missing lamp is skipped.
void set(const engine::Ref<engine::GameObject>& lamp, bool on);
bool isOn(const engine::Ref<engine::GameObject>& lamp);

}  // namespace truck::lamps
