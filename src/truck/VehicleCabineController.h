#pragma once

#include "platform/core/Component.h"

// Shows the detailed cab interior from the driver's seat and the outer cab otherwise; the fake
// shadow under the cab is half transparent from outside and hidden from inside.
class VehicleCabineController : public engine::Component {
public:
    engine::Ref<engine::GameObject> cabineHigh;
    engine::Ref<engine::GameObject> cabineLow;
    engine::Ref<engine::GameObject> objOpacity;

    void CabineController(bool driverView);
    void start() override;

private:
    void setShadow(float transparency);
};
