/*
 * Greets the player with a HUD label when the truck comes near a city. start() looks up the truck
 * and the label and sets a check going once a second; printCityName() is that check, and when it
 * succeeds update() takes over, fading the label in and, ten seconds after that, out. Control
 * moves on through the fadeIn and fadeOut flags and delayed calls, ending with the city's welcome
 * object destroyed. The list of welcomed names is shared by all instances.
 */
#include "navigation/VXCityWelcome.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "shared/DrivingFlags.h"

using namespace engine;

namespace {

constexpr float kWelcomeRadiusSquared = 50000.0f;  // about 223.6 m
// Alpha change per update() call, not per second, so a full fade takes about 100 calls.
constexpr float kFadeStep = 0.01f;

// Station names are in capitals, city names in templates may not be.
bool sameCity(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

void VXHudWelcome::awake() {
    if (!texto) texto = Ref<Text>(getComponentInChildren<Text>(true));
    if (Text* t = texto.get()) t->gameObject().setActive(false);
}

std::vector<std::string>& VXCityWelcome::welcomed() {
    static std::vector<std::string> names;
    return names;
}

void VXCityWelcome::start() {
    World& w = gameObject().world();
    if (auto* v = w.findObjectOfType<VehicleController>()) vehicle = Ref<GameObject>(&v->gameObject());
    if (auto* hud = w.findObjectOfType<VXHudWelcome>(true)) texto = hud->texto;
    invokeRepeating(&VXCityWelcome::printCityName, 1.0f, 1.0f);
}

void VXCityWelcome::printCityName() {
    // Cities are also built around the truck in the garage: only a drive welcomes.
    if (!shared::DrivingFlags::inGame) return;
    // The start city goes by its name: the first check to run may belong to any city in range.
    if (sameCity(cityName, startCityName)) {
        naoExecutarPraPrimeiraCidade = false;
        cancelInvoke();
        startMyDestruction();
        return;
    }
    GameObject* truck = vehicle.get();
    // The handle can be empty if no truck existed at start(), so the search is repeated on each
    // check until one is found.
    if (!truck) {
        if (auto* v = gameObject().world().findObjectOfType<VehicleController>()) truck = &v->gameObject();
        vehicle = Ref<GameObject>(truck);
    }
    Text* label = texto.get();
    if (!truck || !label) return;
    // Compared as squares, without a root: 200 m gives 40000 and greets, 230 m gives 52900 and
    // waits for the next check.
    const vec3 d = truck->transform().position() - transform().position();
    if (glm::dot(d, d) >= kWelcomeRadiusSquared) return;
    label->gameObject().setActive(true);
    label->setText("欢迎来到 " + cityName);
    setAlpha(0.0f);
    welcomed().push_back(cityName);
    // Ends the once-a-second check, so the fade is not restarted from zero a second later.
    cancelInvoke();
    fadeIn = true;
}

void VXCityWelcome::update() {
    if (fadeIn) {
        // The clamp makes the last step land on exactly 1, the value that ends the fade.
        setAlpha(std::clamp(alpha() + kFadeStep, 0.0f, 1.0f));
        if (alpha() >= 1.0f) {
            fadeIn = false;
            invoke(&VXCityWelcome::startFadeOut, 10.0f);
        }
    }
    if (fadeOut) {
        setAlpha(std::clamp(alpha() - kFadeStep, 0.0f, 1.0f));
        if (alpha() <= 0.0f) {
            fadeOut = false;
            invoke(&VXCityWelcome::startMyDestruction, 3.0f);
        }
    }
}

void VXCityWelcome::startFadeOut() { fadeOut = true; }

void VXCityWelcome::startMyDestruction() {
    if (Text* t = texto.get()) t->gameObject().setActive(false);
    gameObject().destroy();
}

void VXCityWelcome::setAlpha(float a) {
    if (Text* t = texto.get()) {
        vec4 c = t->colour();
        c.a = a;
        t->setColour(c);
    }
}

float VXCityWelcome::alpha() const {
    const Text* t = texto.get();
    return t ? t->colour().a : 0.0f;
}
