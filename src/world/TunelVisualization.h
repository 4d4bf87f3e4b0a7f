#pragma once

#include "platform/core/Component.h"

namespace engine {
class MeshRenderer;
}

// On a tunnel's trigger volume: hides the mountain's mesh while something is inside, so the
// driving camera is not buried in rock.
class TunelVisualization : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> montain;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
