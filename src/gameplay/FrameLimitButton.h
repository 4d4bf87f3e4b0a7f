#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
}

// The options panel's frame-limit control: each press steps to the next cap and stores it; the
// label shows the cap in force for the next start (the build's rate while none is stored).
class FrameLimitButton : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void OnPressed();
    void onEnable() override;

private:
    static int current();
    void show(int fps);
};
