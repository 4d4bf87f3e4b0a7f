/*
 * Assembles the sky of a scene in two halves: one object that carries the weather, sky and time
 * components, and a rain object whose child emits the drops. The components are linked by pointers
 * here, and the same pointers are returned so the caller can go on wiring. The sky dome is
 * optional; without it the sky keeps no clouds object.
 */
#include "content/scenes/SkyObjects.h"

#include "content/world/WorldContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/LineDrawer.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyTimeKeeper.h"
#include "platform/sky/SkyWeather.h"
#include "weather/TunelRain.h"

using namespace engine;

namespace content::scenes {

SkyObjects buildSky(World& w, GameObject& sun, GameObject* skydome) {
    SkyObjects out;
    GameObject* skyObject = w.createObject("Sky");
    out.weather = skyObject->addComponent<SkyWeather>();
    out.sky = skyObject->addComponent<Sky>();
    out.keeper = skyObject->addComponent<SkyTimeKeeper>();
    out.sky->weather = out.weather;
    out.sky->sunLight = &sun;
    // A new scene starts dry until the stored weather is applied.
    SkyWeather::rain = RainKind::None;
    if (skydome) {
        // Dresses the dome only when it has no clouds yet, so a dome that is already dressed
        // doesn't get a second set.
        if (!skydome->transform().find("Clouds")) content::world::dressSkyDome(*skydome);
        if (Transform* clouds = skydome->transform().find("Clouds")) out.sky->clouds = &clouds->gameObject();
    }

    out.rain = w.createObject("Rain");
    GameObject* effect = w.createObject("RainEffect", &out.rain->transform());
    // Turns the emitter's forward axis straight down. The up hint is +z because the usual +y would
    // be parallel to that direction and leave the roll undefined.
    effect->transform().setLocalRotation(math::lookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    auto* drops = effect->addComponent<ParticleSystem>();
    ParticleSettings& s = drops->settings;
    // The emitter starts idle, with no rate and no room for particles. At speed 13 and a lifetime
    // of 1.1 a drop covers about 14.3 units.
    s.emitting = false;
    s.rate = 0.0f;
    s.maxParticles = 0;
    s.startSize = 0.03f;
    s.endSizeScale = 1.0f;
    s.colour = {0.78f, 0.82f, 0.9f, 0.6f};
    s.lifetime = 1.1f;
    s.speed = 13.0f;
    s.coneDegrees = 4.0f;
    s.spawnBox = {16.0f, 16.0f, 0.0f};
    s.stretch = 0.05f;
    s.space = SimulationSpace::World;
    drops->seed = 19;
    out.rain->addComponent<TunelRain>()->rain = effect;
    out.sky->rain = out.rain;
    return out;
}

}  // namespace content::scenes
