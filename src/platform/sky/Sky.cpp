/*
 * Recomputes the sky on every late update and writes it into the scene. refresh turns the cycle,
 * latitude and weather into body positions, a look and the day flags; the renderer step then only
 * copies those results out, so refresh has to run first. Rain goes its own way, straight from the
 * weather's rain kind to the particle settings. The linked scene objects are optional, and an
 * unset one is passed over.
 */
#include "platform/sky/Sky.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "platform/sky/DeviceClock.h"
#include "platform/sky/SkyWeather.h"

using namespace engine;

namespace {

// Drops per second and alive at once for no, light, medium and heavy rain.
struct RainAmount {
    float rate;
    int maxParticles;
};
// Indexed by the integer value of the rain kind, so the rows must stay in that order; kind 2 gives
// 1400 drops a second and at most 1600 alive.
const RainAmount kRain[] = {{0.0f, 0}, {500.0f, 600}, {1400.0f, 1600}, {3200.0f, 3600}};

}  // namespace

Sky* Sky::current() { return world().findObjectOfType<Sky>(); }

void Sky::start() { refresh(); }

void Sky::refresh() {
    // No year chosen yet (a fresh store): the sky stands on the device's date at the cycle's hour.
    SkyCycle placed = cycle;
    // Only the copy gets the date, so cycle keeps its unset year and the sky goes on following the
    // device's date. The test must come before the astronomy, which normalises year 0 to 1.
    if (placed.year < 1) {
        const LocalDateTime today = DeviceClock::now();
        placed.year = today.year;
        placed.month = today.month;
        placed.day = today.day;
    }
    bodies_ = skyBodies(placed, latitude);
    const SkyWeather* w = weather.get();
    if (!w) w = getComponent<SkyWeather>();
    SkyInputs in;
    in.sunElevationDeg = bodies_.sunElevationDeg;
    in.moonElevationDeg = bodies_.moonElevationDeg;
    in.moonPhase = bodies_.moonPhase;
    if (w) {
        in.clouds = w->clouds;
        in.atmosphere = w->atmosphere;
    }
    // Rain is static in SkyWeather, so it counts even when no weather component was found.
    in.rain = SkyWeather::rain;
    look_ = skyLook(in);
    const float e = bodies_.sunElevationDeg;
    // From 5 degrees up it is day and from -5 down night; between them the hour decides, so 3
    // degrees at 18.5 is dusk and at 5.5 dawn.
    isDay_ = e >= 5.0f;
    isNight_ = e <= -5.0f;
    const bool twilight = !isDay_ && !isNight_;
    const float hour = cycle.normalised().hour;
    isDawn_ = twilight && hour < 12.0f;
    isDusk_ = twilight && hour >= 12.0f;
}

void Sky::lateUpdate() {
    refresh();
    applyToRenderer();
    placeRain();
}

void Sky::applyToRenderer() const {
    // Points from the viewer to the body, while a light needs the direction its rays travel, hence
    // the minus signs below.
    const glm::vec3 toLight = look_.lightFromMoon ? bodies_.toMoon : bodies_.toSun;
    if (GameObject* s = sunLight.get()) {
        s->transform().setRotation(math::lookRotation(-toLight));
        if (auto* light = s->getComponent<SceneLight>()) {
            light->colour = look_.lightColour;
            light->intensity = look_.lightIntensity;
        }
    }
    if (GameObject* c = clouds.get()) {
        if (auto* r = c->getComponent<MeshRenderer>()) {
            if (Material* m = r->material()) {
                m->colour = glm::vec4(look_.cloudColour, look_.cloudAlpha);
                // Fully clear skies switch the cloud layer off instead of drawing it transparent.
                r->setEnabled(look_.cloudAlpha > 0.0f);
            }
        }
    }
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return;
    RenderWorld& w = rs->world();
    // When a light object is linked, the values went to its SceneLight above, and the world's sun
    // is left alone here.
    if (!sunLight) {
        w.sun().direction = -toLight;
        w.sun().colour = look_.lightColour;
        w.sun().intensity = look_.lightIntensity;
    }
    w.ambient().sky = look_.ambientSky;
    w.ambient().ground = look_.ambientGround;
    w.ambient().intensity = 1.0f;
    w.fog().colour = look_.fogColour;
    w.fog().start = look_.fogStart;
    w.fog().end = look_.fogEnd;
    SkyGradient& g = w.sky();
    g.zenith = look_.zenith;
    g.horizon = look_.horizon;
    g.ground = look_.ground;
    // Orange at the horizon, pale yellow from 20 degrees up; at 10 degrees the even mix is (1,
    // 0.725, 0.525), then scaled by how visible the disc is.
    g.sunDiscColour = glm::mix(glm::vec3(1.0f, 0.5f, 0.25f), glm::vec3(1.0f, 0.95f, 0.8f),
                               std::clamp(bodies_.sunElevationDeg / 20.0f, 0.0f, 1.0f)) * look_.sunDisc;
    g.sunDiscSize = look_.sunDisc > 0.0f ? 0.9994f : 1.0f;
    g.placedBodies = true;
    g.toSun = bodies_.toSun;
    g.toMoon = bodies_.toMoon;
    g.moonBrightness = look_.moonDisc;
    g.stars = look_.stars;
}

void Sky::placeRain() const {
    GameObject* r = rain.get();
    if (!r) return;
    // Without a main camera the rain stays where it was, but its amount is still updated.
    if (SceneCamera* cam = SceneCamera::main()) {
        // A little ahead of the camera, so the drops in view are the ones that fall.
        const vec3 at = cam->transform().position() + cam->transform().forward() * 6.0f;
        r->transform().setPosition(at + vec3(0.0f, rainHeight, 0.0f));
    }
    const RainAmount& amount = kRain[std::clamp(int(SkyWeather::rain), 0, 3)];
    if (auto* p = r->getComponentInChildren<ParticleSystem>(true)) {
        p->settings.rate = amount.rate;
        p->settings.maxParticles = amount.maxParticles;
        p->settings.emitting = amount.rate > 0.0f;
    }
}
