#pragma once

#include "platform/core/Component.h"

// The HUD's engine-start and horn buttons, passed on to the truck's sound manager.
class VXHudStartEngine : public engine::Component {
public:
    void buttonPressed(bool isPressed);
};

class VXHudHorn : public engine::Component {
public:
    bool pressed = false;
    void hornPressed(bool isPressed);
};
