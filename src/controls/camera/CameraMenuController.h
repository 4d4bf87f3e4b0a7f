#pragma once

#include <functional>

#include "platform/core/Component.h"

// Parks the main camera on the current truck's garage pivot (the first child of its
// "CameraMenuPivot") while the garage menu is shown, with the vehicle camera switched off.
class CameraMenuController : public engine::Component {
public:
    static engine::Ref<CameraMenuController> instance;
    // The truck on show; filled by the garage menu. When empty, the root of the vehicle camera's
    // target is taken.
    static std::function<engine::GameObject*()> currentTruck;

    engine::Ref<engine::GameObject> cameraMenu;  // the main camera while attached

    static void Attach();
    static void Deattach();

    void awake() override;

private:
    void attach();
    void deattach();
};
