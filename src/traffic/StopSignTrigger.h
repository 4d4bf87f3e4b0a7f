#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class MeshRenderer;
}

// The hint panel at a stop sign: hidden once a vehicle drives into its volume, removed 3 s later.
class StopSignTrigger : public engine::Component {
public:
    static constexpr float kRemoveAfter = 3.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> listOfMeshRenderer;

    void onTriggerEnter(engine::Collider& other) override;
    void HideYellowInfoPanel();

private:
    bool hidden_ = false;
};

// A named marker at a stop line; nothing reads it.
class StopPoints : public engine::Component {
public:
    std::string stopName;
};
