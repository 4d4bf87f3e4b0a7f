#pragma once

#include "platform/core/Component.h"

// Lets the back key (Escape on the desktop) press the close button on its own object. It fires
// once per press of the key, not in every frame the key is held.
class VXButtonCloseInvoke : public engine::Component {
public:
    void update() override;
};
