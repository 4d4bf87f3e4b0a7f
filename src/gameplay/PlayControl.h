#pragma once

#include <string>

#include "platform/core/Component.h"

// The garage's play control: raises the play notification with the truck picked last.
class PlayControl : public engine::Component {
public:
    std::string bundle;
    void OnPressed();
};
