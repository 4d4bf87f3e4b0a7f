/*
 * Polls the rain kind twice a second and writes a new wetness to the road material only when it
 * differs from the last one. start must first find the material and check its shader, since
 * doUpdate stays false for other shaders and the target then never moves. DryWetSnow sets the
 * target and DoChange applies it, in that order.
 */
#include "weather/ControlShadersDryWet.h"

#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyWeather.h"

using namespace engine;

float ControlShadersDryWet::wetnessFor(int rainKind) {
    switch (rainKind) {
        case 1:
        case 2: return 0.3f;
        case 3: return 0.5f;
        default: return 0.0f;
    }
}

void ControlShadersDryWet::start() {
    const auto* r = getComponent<MeshRenderer>();
    RenderSystem* rs = RenderSystem::current();
    if (!r || !rs) return;
    roadMaterial = r->materialHandle();
    const Material* m = rs->world().material(roadMaterial);
    doUpdate = m && m->shaderName == kWetShader;
    // Starting from the material's own value avoids a needless first write when it already
    // matches.
    if (m) dryValue = m->getFloat("_WetDry", 0.0f);
}

void ControlShadersDryWet::update() {
    timeToExecute += time().deltaTime;
    if (timeToExecute < 0.5f) return;
    timeToExecute = 0.0f;
    DryWetSnow();
    // Applied at once: nothing else in the game asks for it.
    DoChange();
}

void ControlShadersDryWet::DryWetSnow() {
    if (doUpdate) dryValueTarget = wetnessFor(int(SkyWeather::rain));
}

void ControlShadersDryWet::DoChange() {
    if (dryValue == dryValueTarget) return;
    dryValue = dryValueTarget;
    if (RenderSystem* rs = RenderSystem::current())
        if (Material* m = rs->world().material(roadMaterial)) m->setFloat("_WetDry", dryValue);
}
