/*
 * Builds the date, time and weather controls around a HUDWeaterTime component, which holds the
 * chosen values. Arrow and weather buttons call into that component, and it gets the value labels
 * so that it can write to them. The weather buttons are coloured here instead, by reading the
 * component's weather index back after each operation. The panel is kept inactive during the whole
 * build and returns to its former state as the last step.
 */
#include "content/ui/TimeWeatherPanel.h"

#include <array>
#include <functional>

#include "shared/UIBuild.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/sky/SkyTimeKeeper.h"
#include "weather/HUDWeatherChange.h"
#include "weather/HUDWeaterTime.h"

using namespace engine;

namespace content::ui {
namespace {

const vec4 kIdle{0.14f, 0.17f, 0.22f, 0.95f};
const vec4 kChosen{0.95f, 0.62f, 0.12f, 1.0f};

// "<" value ">" under a caption; the arrows pass -1 and 1 to `step`.
Text* stepper(GameObject* parent, const std::string& name, const std::string& caption, vec2 at,
              std::function<void(int)> step) {
    // Both arrows get their own copy of `step`, so one callback serves both directions. The value
    // label is created empty and returned for the caller to store.
    GameObject* group = &shared::uibuild::rect(parent, name, {0.5f, 1.0f}, at, {200, 70})->gameObject();
    shared::uibuild::label(group, "Caption", caption, 14, {0.5f, 1.0f}, {0, -10}, {200, 20})->setColour({0.7f, 0.72f, 0.75f, 1});
    shared::uibuild::button(group, "Down", "<", {0.0f, 0.0f}, {24, 24}, {44, 40}, [step] { step(-1); });
    Text* value = shared::uibuild::label(group, "Value", "", 22, {0.5f, 0.0f}, {0, 24}, {110, 40});
    shared::uibuild::button(group, "Up", ">", {1.0f, 0.0f}, {-24, 24}, {44, 40}, [step] { step(1); });
    return value;
}

}  // namespace

void buildTimeAndWeatherPanel(GameObject& panel, HUDWeatherChange* applier, SkyTimeKeeper* keeper,
                              GameController* controller, GameObject* returnTo) {
    // The weather row sets the width: seven buttons of 94 at steps of 100 span 6 * 100 + 94 = 694
    // units.
    if (auto* r = panel.getComponent<RectTransform>()) r->setSizeDelta({720, 440});
    // The screen shows the device's time as it opens, so it must not open with the scene.
    const bool wasActive = panel.activeSelf();
    panel.setActive(false);
    // Added while the panel is inactive, so its references and labels can be filled in before the
    // screen opens.
    auto* screen = panel.addComponent<HUDWeaterTime>();
    screen->weatherChange = applier;
    screen->timeChange = keeper;
    screen->hudPause = returnTo;
    Ref<HUDWeaterTime> ref = screen;
    // Turns a HUDWeaterTime member taking an int into a stepper callback: for the day, "<" ends up
    // as changeDay(-1) and ">" as changeDay(1).
    const auto on = [ref](void (HUDWeaterTime::*op)(int)) {
        return [ref, op](int v) {
            if (HUDWeaterTime* s = ref.get()) (s->*op)(v);
        };
    };
    screen->textDay = stepper(&panel, "Day", "DAY", {-230, -80}, on(&HUDWeaterTime::changeDay));
    screen->textMonth = stepper(&panel, "Month", "MONTH", {0, -80}, on(&HUDWeaterTime::changeMonth));
    screen->textYear = stepper(&panel, "Year", "YEAR", {230, -80}, on(&HUDWeaterTime::changeYear));
    screen->textHour = stepper(&panel, "Hour", "HOUR", {-230, -160}, on(&HUDWeaterTime::changeHour));
    screen->textMinute = stepper(&panel, "Minute", "MINUTE", {0, -160}, on(&HUDWeaterTime::changeMinute));
    screen->textAmPm = stepper(&panel, "AmPm", "AM / PM", {230, -160}, on(&HUDWeaterTime::changeAMPM));

    GameObject* kinds = &shared::uibuild::rect(&panel, "Weather", {0.5f, 1.0f}, {0, -250}, {700, 50})->gameObject();
    // The order is a contract: an entry's position is both its flag number in setWeather and the
    // value compared with `weather`. Names, texts and flags must be reordered together.
    static const std::array<const char*, 7> kNames{"Clear", "Few", "Scattered", "Storm", "Rain", "LightRain", "Blizzard"};
    static const std::array<const char*, 7> kTexts{"CLEAR", "FEW", "CLOUDY", "STORM", "RAIN", "DRIZZLE", "FOG"};
    // Shared because `mark` is copied into the button callbacks while this array is still being
    // filled. With an array captured by value, each copy would keep the empty entries of that
    // moment.
    auto buttons = std::make_shared<std::array<Ref<UIImage>, 7>>();
    // Recolours all seven buttons, so the former choice is cleared without being remembered. If
    // the screen is gone, they all turn idle.
    const auto mark = [ref, buttons] {
        const HUDWeaterTime* s = ref.get();
        for (int i = 0; i < 7; ++i)
            if (UIImage* img = (*buttons)[std::size_t(i)].get()) img->setColour(s && s->weather == i ? kChosen : kIdle);
    };
    for (int i = 0; i < 7; ++i) {
        // Centres run from -300 to 300 in steps of 100, so button 3 sits at 0.
        Button* b = shared::uibuild::button(kinds, kNames[std::size_t(i)], kTexts[std::size_t(i)], {0.5f, 0.5f},
                                    {-300.0f + 100.0f * float(i), 0.0f}, {94, 44}, [ref, i, mark] {
                                        if (HUDWeaterTime* s = ref.get()) {
                                            // Exactly one flag is set: button 4, RAIN, passes true
                                            // as the fifth argument and false for the rest.
                                            bool flags[7] = {};
                                            flags[i] = true;
                                            s->setWeather(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6]);
                                        }
                                        // Runs after setWeather because it shows the weather the
                                        // screen now holds, not the button index.
                                        mark();
                                    });
        (*buttons)[std::size_t(i)] = b->getComponent<UIImage>();
        b->getComponent<UIImage>()->setColour(kIdle);
        b->gameObject().transform().find("Text")->gameObject().getComponent<Text>()->setColour(shared::uibuild::look().text);
    }

    shared::uibuild::button(&panel, "LocalTime", "DEVICE TIME", {0.5f, 0.0f}, {-150, 50}, {240, 56}, [ref, mark] {
        if (HUDWeaterTime* s = ref.get()) s->onLocalTime();
        mark();
    });
    Ref<GameController> gc = controller;
    Ref<GameObject> self = &panel, back = returnTo;
    shared::uibuild::button(&panel, "Resume", "APPLY", {0.5f, 0.0f}, {150, 50}, {240, 56}, [ref, mark, gc, self, back] {
        // The values are applied before the panel is closed by either route below.
        if (HUDWeaterTime* s = ref.get()) s->onResume();
        mark();
        GameObject* p = self.get();
        // While driving, the panels are swapped directly. In the garage, or when there is no
        // `returnTo`, closing is left to the controller.
        if (GameObject* b = back.get(); b && p && GameController::inGame) {
            p->setActive(false);
            b->setActive(true);
        } else if (GameController* g = gc.get()) {
            g->ExitMenu(p);
        }
    });
    // Only now may the screen open, with its labels and callbacks in place; a panel that came in
    // hidden stays hidden.
    panel.setActive(wasActive);
}

}  // namespace content::ui
