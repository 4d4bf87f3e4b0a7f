#pragma once

#include "platform/core/Component.h"

class AxisButtonsControler;

// Knows whether the player is in the garage menu or driving, owns the screen-level panels and feeds
// the truck's state to the fuel model and the lights.
class GameController : public engine::Component {
public:
    static bool inGame;
    static float currentDistanceMission;
    static engine::Ref<AxisButtonsControler> instance;
};
