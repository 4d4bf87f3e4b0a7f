/*
 * Turns gearbox notifications into smoke puffs. Either handler starts a puff only while none is
 * running, so a running puff is not restarted. The update then converts elapsed time into steps of
 * a sixtieth of a second, and each step shifts the opacity until the count passes its limit and
 * the steady look returns.
 */
#include "truck/ExaustScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/LineDrawer.h"
#include "sound/ExhaustEvents.h"
#include "toolkit/VXParticleSystemExtension.h"

using namespace engine;
namespace fx = VXParticleSystemExtension;

void ExaustScript::awake() {
    auto& n = Engine::current().notifications();
    n.subscribe<sound::ExhaustGearChanged>([this](const sound::ExhaustGearChanged&) { changeGear(); }, this);
    n.subscribe<sound::ExhaustThrottle>([this](const sound::ExhaustThrottle& e) { setThrottle(e.throttle); }, this);
}

void ExaustScript::start() {
    exaust = getComponent<ParticleSystem>();
    if (ParticleSystem* p = exaust.get()) fx::SetStartLifetime(*p, kLifetime);
    setColour(alfa);
}

void ExaustScript::setColour(float alpha) {
    if (ParticleSystem* p = exaust.get()) fx::SetEmissionColor(*p, {0.0f, 0.0f, 0.0f, alpha});
}

void ExaustScript::changeGear() {
    if (!boostSmoke) startBoost(0.0f);
}

void ExaustScript::setThrottle(float throttle) {
    if (throttle < 0.5f && !boostSmoke) startBoost(50.0f);
}

void ExaustScript::startBoost(float plusCtd) {
    boostSmoke = true;
    ctdBoost = 0;
    alfaPlus = 0.0f;
    if (ParticleSystem* p = exaust.get()) fx::SetStartSize(*p, kPuffSize);
    // At 60 steps a second a gear change puffs for roughly one second; the 50 extra steps of a
    // light throttle make it roughly two.
    ctdMax = static_cast<float>(Engine::current().random().range(50, 60)) + plusCtd;
}

void ExaustScript::update() {
    if (!boostSmoke) {
        frames_ = 0.0f;
        return;
    }
    frames_ += time().deltaTime * 60.0f;
    // The small tolerance lets a frame of almost exactly 1/60 s count as a whole step. A slow
    // frame runs several, stopping early if the puff ends.
    while (boostSmoke && frames_ >= 1.0f - 1e-4f) {
        frames_ -= 1.0f;
        stepPuff();
    }
}

void ExaustScript::stepPuff() {
    ++ctdBoost;
    setColour(alfa + alfaPlus);
    // With ctdMax 50, steps 1 to 24 add 0.03 each, up to 0.72, and from step 25 on it falls again.
    if (ctdMax * 0.5f > static_cast<float>(ctdBoost)) alfaPlus += 0.03f;
    else alfaPlus -= 0.03f;
    if (static_cast<float>(ctdBoost) > ctdMax) {
        boostSmoke = false;
        setColour(alfa);
        alfaPlus = 0.0f;
        if (ParticleSystem* p = exaust.get()) fx::SetStartSize(*p, kSteadySize);
    }
}
