#pragma once

#include "platform/core/Component.h"

// The hint next to the handbrake button: while active it blinks on a 0.5 s cycle (on for the
// first half), so a latched handbrake is hard to miss.
class HUDHandbrakeBlink : public engine::Component {
public:
    engine::Ref<engine::GameObject> texto;
    bool blink = false;
    float time = 0.0f;

    void enableText();
    void disableText();
    void update() override;
};
