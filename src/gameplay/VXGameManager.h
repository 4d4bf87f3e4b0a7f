#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "shared/WorldFrame.h"

// Places the truck (and trailer) at the mission start, releases them a moment later, and holds the
// world offset: scene position = stored position - offset.
class VXGameManager : public engine::Component {
public:
    // The shared world frame's offset under its gameplay name.
    static inline engine::vec3& offset = shared::WorldFrame::offset;

    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::GameObject> trailer;
    engine::Ref<engine::GameObject> startingPoint;
    engine::Ref<engine::GameObject> grid;
    engine::Ref<engine::GameObject> vxScenario;

    void awake() override;
    void start() override;
    void Setup();
    void Contador();

    // Stored world frame to scene frame and back.
    static engine::vec3 toScene(const engine::vec3& stored) { return shared::WorldFrame::toScene(stored); }
    static engine::vec3 toStored(const engine::vec3& scene) { return shared::WorldFrame::toStored(scene); }
};
