#pragma once

#include "platform/core/Component.h"

class VXMinimap;

// The pause panel: shows the large map from its reference frame each time it opens.
class HUDPause : public engine::Component {
public:
    engine::Ref<VXMinimap> vxMinimap;
    engine::Ref<engine::GameObject> reference;
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::GameObject> arrow;
    float scaleTarget = 1.0f;
    float speed = 1.0f;

    void onEnable() override;
};
