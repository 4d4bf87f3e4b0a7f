#pragma once

#include "shared/DrivingFlags.h"
#include "platform/core/Component.h"

namespace engine {
class RectTransform;
}

// The fuel model on the HUD's gauge bar: the bar's width is the fuel level. A full tank lasts six
// minutes of throttle; filling jumps the bar back to full.
class DieselControl : public engine::Component {
public:
    static inline bool& canAccelerate = shared::DrivingFlags::canAccelerate;  // the on-screen pedals may accelerate
    static inline bool& canLostDiesel = shared::DrivingFlags::canLostDiesel;  // fuel burns this frame

    float maxWidth = 210.0f;
    float fuelDuration = 8.0f;
    float lostDieselRate = 1.0f / 45.0f;
    float diesel = 0.0f;
    float elapsedTime = 0.0f;
    bool isOnFillTank = false;
    engine::Ref<engine::RectTransform> fuelRectUI;
    engine::Ref<engine::RectTransform> rectTransform;

    // Driving state with a full tank.
    void DieselController();
    // (Re)starts the fill sequence.
    void StartFillTank();
    engine::Sequence FillTank();

    // The bar's width (layout units) and the tank's fill 0..1.
    float barWidth() const;
    float fuel() const;
    // The bar ran dry: true once per empty tank (the gameplay controller then shows the refuel panel).
    bool takeOutOfFuel();

    void awake() override;
    void update() override;

private:
    void setWidth(float width);
    engine::SequenceId fill_{};
    bool driving_ = false;  // the drive's full tank was given
    bool filling_ = false;
    float width_ = 0.0f;
};
