#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Handle.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace engine {

// A ribbon through points, in world space or in its object's space.
class LineDrawer : public Component {
public:
    std::vector<vec3> positions;
    bool useWorldSpace = true;
    float width = 1.0f;
    vec4 colour{1.0f};
    LineAlignment alignment = LineAlignment::Flat;

    void setPositions(const std::vector<vec3>& points) { positions = points; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class RenderSystem;
    LineHandle line_;
};

// A particle emitter at its object's place (exhaust smoke, rain).
class ParticleSystem : public Component {
public:
    ParticleSettings settings;
    std::uint32_t seed = 1;
    Ref<GameObject> customSimulationSpace;  // for SimulationSpace::Custom; the world when unset

    void setEmitting(bool on) { settings.emitting = on; }
    void emit(int count);
    std::size_t liveCount() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class RenderSystem;
    EmitterHandle emitter_;
};

}  // namespace engine
