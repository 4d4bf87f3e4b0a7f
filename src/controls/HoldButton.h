#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

// An on-screen control that acts while held: pedals, steering arrows, horn, engine start.
class HoldButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    std::function<void()> onDown;
    std::function<void()> onUp;
    bool held() const { return held_; }

    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void onDisable() override;

private:
    bool held_ = false;
};
