#pragma once

#include "platform/core/Component.h"

namespace engine {

// Clips the element's descendants to its rect without needing a graphic of its own.
class RectMask2D : public Component {};

}  // namespace engine
