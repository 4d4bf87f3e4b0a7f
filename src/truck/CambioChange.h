#pragma once

#include <array>

#include "platform/core/Component.h"

// The HUD's forward / reverse button: flips the gear direction the pedals drive in.
class CambioChange : public engine::Component {
public:
    bool cambioMode = true;  // forward
    std::array<engine::Ref<engine::GameObject>, 2> images;  // [0] forward picture, [1] reverse picture

    void ChangeCambioMode();

private:
    void showPicture();
};
