#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// A parking sensor on the truck (front) or at the rear of the trailer or rigid truck (back). It
// tells the parking manager when it enters or leaves a parking box.
class VerificarParking : public engine::Component {
public:
    enum class Tipo : std::int32_t { front = 0, back = 1 };
    Tipo tipo = Tipo::front;

    void onTriggerEnter(engine::Collider& other) override;
    // While inside, the report is repeated: a body whose sensors overlap one volume together can
    // hear a leave of one sensor when the other arrives.
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
