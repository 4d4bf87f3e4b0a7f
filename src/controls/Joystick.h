#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandlers.h"

// The on-screen steering wheel: a drag handle whose offset from rest feeds the virtual axes
// (relative horizontal movement, scaled by the steering sensitivity).
class Joystick : public engine::Component, public engine::DragHandler, public engine::PointerUpHandler,
                 public engine::PointerDownHandler {
public:
    enum AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    int MovementRange = 100;
    AxisOption axesToUse = OnlyHorizontal;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    engine::vec3 m_StartPos{0.0f};
    bool m_UseX = true;
    bool m_UseY = false;
    engine::vec3 newPos{0.0f};

    void onEnable() override;
    void onPointerDown(engine::PointerEventData&) override {}
    void onDrag(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;

    // The drag step on a finger movement (pixels) at a vertical finger position.
    void dragBy(engine::vec2 delta, float fingerY);
    void release();

private:
    void updateVirtualAxes(engine::vec3 value);
};
