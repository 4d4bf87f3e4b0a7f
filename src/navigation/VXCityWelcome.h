#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Text;
}

// The HUD's one welcome label; hidden until a city greets the player.
class VXHudWelcome : public engine::Component {
public:
    engine::Ref<engine::Text> texto;
    void awake() override;
};

// Marks the welcome label's object.
class VXWelcomeLabel : public engine::Component {};

// Greets the player once, on the HUD, when the truck comes near this city, fading the label in
// and out, then removes itself.
class VXCityWelcome : public engine::Component {
public:
    // Set when a drive starts: the start city is not welcomed.
    inline static bool naoExecutarPraPrimeiraCidade = false;
    // The city the drive starts in; its welcome removes itself without a word.
    inline static std::string startCityName;
    // Cities welcomed during this run, in order.
    static std::vector<std::string>& welcomed();

    std::string cityName;
    engine::Ref<engine::GameObject> vehicle;
    engine::Ref<engine::Text> texto;
    bool fadeIn = false;
    bool fadeOut = false;

    void start() override;
    void update() override;

    void printCityName();
    void startFadeOut();
    void startMyDestruction();

private:
    void setAlpha(float a);
    float alpha() const;
};
