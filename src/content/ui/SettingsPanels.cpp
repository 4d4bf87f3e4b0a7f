/*
 * Fills the settings panels that the GameController already holds and connects their buttons to
 * it. Opening goes through the controller's Show operations, and each back button first closes its
 * own panel and then shows the screen above it, if there is one to show. Callbacks keep Refs to
 * the controller and components and test them when pressed, so they can outlive what they point
 * at. The panels must be stored in the controller's menu fields before buildSettingsScreens runs,
 * because a null field is skipped.
 */
#include "content/ui/SettingsPanels.h"

#include "shared/UIBuild.h"
#include "controls/ControlModeController.h"
#include "gameplay/DrivingSetup.h"
#include "gameplay/FrameLimitButton.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Quality.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

using namespace engine;

namespace content::ui::settings {
namespace {

const vec4 kWindow{0.06f, 0.08f, 0.11f, 0.92f};
const vec4 kRow{0.14f, 0.17f, 0.22f, 0.95f};
const vec4 kAccent{0.95f, 0.62f, 0.12f, 1.0f};
constexpr vec2 kPanelSize{640, 480};
// With the list's spacing of 6, seven rows take 7 * 44 + 6 * 6 = 344 of its 370 units; an eighth
// would need 394.
constexpr float kRowHeight = 44.0f;  // seven rows fit the list

using Action = void (GameController::*)();

// Binds a controller operation that takes no arguments into a button callback. The Ref is resolved
// at the press, not here, so a null result simply makes the press do nothing.
std::function<void()> call(GameController& controller, Action action) {
    return [ref = Ref<GameController>(&controller), action] {
        if (GameController* g = ref.get()) (g->*action)();
    };
}

// Back from a panel: to the options panel for the sub-panels, to the pause panel or the garage for
// the options panel itself (closing options while driving would leave the game paused under the HUD).
void onBack(GameObject& panel, std::function<void(GameController&, GameObject&)> back, GameController& controller) {
    // The button is found by the name settingsPanel gives it. A panel without one is left alone,
    // but a child of that name must carry a Button, as the component is used without a check.
    Transform* b = panel.transform().find("ButtonBack");
    if (!b) return;
    b->gameObject().getComponent<Button>()->onClick().addListener(
        [ref = Ref<GameController>(&controller), p = Ref<GameObject>(&panel), back] {
            GameController* g = ref.get();
            GameObject* o = p.get();
            if (g && o) back(*g, *o);
        });
}

void backToOptions(GameController& g, GameObject& panel) {
    g.ExitMenu(&panel);
    g.ShowMenuOptions();
}

// In the garage, ExitMenu is all that happens. With inGame set, the pause panel is shown after the
// options panel has closed, so the player returns to where the options were opened.
void backFromOptions(GameController& g, GameObject& panel) {
    g.ExitMenu(&panel);
    if (GameController::inGame) g.ShowMenuPause();
}

void buildOptions(GameController& controller, GameObject& options) {
    rowButton(*addOptionsRow(options, "Controls", "CONTROLS"), "OPEN", call(controller, &GameController::ShowMenuChangeControls));
    rowButton(*addOptionsRow(options, "Quality", "GRAPHICS QUALITY"), "OPEN", call(controller, &GameController::ShowQualitySettings));
    rowButton(*addOptionsRow(options, "TimeAndWeather", "TIME AND WEATHER"), "OPEN",
              call(controller, &GameController::ShowMenuTimeAndWeather));

    // This button starts with no text and no callback because its FrameLimitButton lives on the
    // button object and can only be added once that exists. The component gets the button's own
    // "Text" child as its label, and the listener comes last.
    Button* limit = rowButton(*addOptionsRow(options, "FrameLimit", "FRAME LIMIT"), "", {});
    auto* frameLimit = limit->gameObject().addComponent<FrameLimitButton>();
    frameLimit->label = limit->transform().find("Text")->gameObject().getComponent<Text>();
    limit->onClick().addListener([ref = Ref<FrameLimitButton>(frameLimit)] {
        if (FrameLimitButton* f = ref.get()) f->OnPressed();
    });
}

void buildControls(GameController& controller, GameObject& panel) {
    auto* modes = panel.getComponent<ControlModeController>();
    // `pick` is the handler a press runs; `mark` is the address of the controller field that will
    // receive this button's "Selected" bar. It is null when the panel has no
    // ControlModeController, and the buttons then still appear but do nothing.
    struct Mode { const char* name; const char* text; float x; void (ControlModeController::*pick)(); Ref<GameObject>* mark; };
    const Mode buttons[] = {
        {"ButtonSteeringWheel", "STEERING WHEEL", -130, &ControlModeController::OnButtonSteeringWheelClicked,
         modes ? &modes->steeringWheelSelected : nullptr},
        {"ButtonAccelerometer", "TILT", 130, &ControlModeController::OnButtonAccelerometerClicked,
         modes ? &modes->accelerometerSelected : nullptr},
    };
    for (const Mode& m : buttons) {
        Button* b = shared::uibuild::button(&panel, m.name, m.text, {0.5f, 0.5f}, {m.x, 130}, {230, 48},
                                    [ref = Ref<ControlModeController>(modes), pick = m.pick] {
                                        if (ControlModeController* c = ref.get()) (c->*pick)();
                                    });
        UIImage* mark = shared::uibuild::panel(&b->gameObject(), "Selected", {0.5f, 0.0f}, {0, -6}, {200, 6}, {1, 1, 1, 1});
        mark->setRaycastTarget(false);
        // Stored before the handlers are called below, so both marks are in place when the current
        // mode is applied.
        if (m.mark) *m.mark = &mark->gameObject();
    }
    // Runs the same handler a press would, instead of setting the marks by hand. Any mode other
    // than ACCELEROMETER counts as the steering wheel.
    if (modes) {
        // The marks follow the mode already chosen.
        if (ControlModeController::controlMode == ControlModeController::ACCELEROMETER) modes->OnButtonAccelerometerClicked();
        else modes->OnButtonSteeringWheelClicked();
    }
    gameplay::driving::buildSensitivitySettings(panel);
    (void)controller;
}

void buildQuality(GameController& controller, GameObject& panel) {
    const auto& names = Quality::names();
    Text* now = shared::uibuild::label(&panel, "Current", "", 20, {0.5f, 0.5f}, {0, 140}, {500, 30});
    // Copied into each level button. It asks the engine for the effective level every time it
    // runs, so the label shows the level in force, which need not be the one just pressed.
    auto showCurrent = [n = Ref<Text>(now)] {
        const Quality& q = Engine::current().quality();
        if (Text* t = n.get()) t->setText("NOW: " + Quality::names()[static_cast<std::size_t>(q.effectiveLevel())]);
    };
    showCurrent();
    GameObject* levels = &shared::uibuild::rect(&panel, "Levels", {0.5f, 0.5f}, {0, -20}, {560, 260})->gameObject();
    // Quality::names() must hold at least six entries, since levels 0 to 5 index it directly.
    for (int level = 0; level <= 5; ++level) {
        // Two rows of three: level 2 gives x = (2 - 1) * 180 = 180 and y = 60, level 4 gives x =
        // (1 - 1) * 180 = 0 and y = -30.
        const float x = (level % 3 - 1) * 180.0f;
        const float y = level < 3 ? 60.0f : -30.0f;
        shared::uibuild::button(levels, names[static_cast<std::size_t>(level)], names[static_cast<std::size_t>(level)],
                        {0.5f, 0.5f}, {x, y}, {170, 56}, [ref = Ref<GameController>(&controller), level, showCurrent] {
                            if (GameController* g = ref.get()) g->ChangeQualitySettings(level);
                            // Must follow the change, or the label would still name the former
                            // level.
                            showCurrent();
                        });
    }
}

}  // namespace

GameObject* settingsPanel(GameObject* parent, const std::string& name, const std::string& title) {
    UIImage* p = shared::uibuild::panel(parent, name, {0.5f, 0.5f}, {0, 0}, kPanelSize, kWindow);
    GameObject* o = &p->gameObject();
    shared::uibuild::label(o, "Title", title, 30, {0.5f, 1.0f}, {0, -20}, {380, 50});
    // Made without a callback: onBack looks the button up by this name and adds the listener
    // later.
    shared::uibuild::button(o, "ButtonBack", "BACK", {1.0f, 1.0f}, {-20, -20}, {110, 44});
    o->setActive(false);
    return o;
}

// The first call creates the "Rows" list and later calls find it by name, so rows stack in the
// order they are added.
GameObject* addOptionsRow(GameObject& options, const std::string& name, const std::string& title) {
    Transform* list = options.transform().find("Rows");
    if (!list) {
        RectTransform* r = shared::uibuild::rect(&options, "Rows", {0.5f, 1.0f}, {0, -90}, {580, 370});
        auto* layout = r->gameObject().addComponent<VerticalLayoutGroup>();
        layout->spacing = 6.0f;
        // Rows keep their own size and pack from the top; expanding them would spread a short list
        // over the whole height.
        layout->childForceExpandWidth = false;
        layout->childForceExpandHeight = false;
        layout->childAlignment = UIAnchor::UpperCentre;
        list = &r->transform();
    }
    UIImage* row = shared::uibuild::panel(&list->gameObject(), name, {0.5f, 1.0f}, {0, 0}, {580, kRowHeight}, kRow);
    row->setRaycastTarget(false);
    shared::uibuild::label(&row->gameObject(), "Title", title, 18, {0.0f, 0.5f}, {20, 0}, {320, 40}, UIAnchor::MiddleLeft);
    return &row->gameObject();
}

Button* rowButton(GameObject& row, const std::string& text, std::function<void()> onClick) {
    Button* b = shared::uibuild::button(&row, "Button", text, {1.0f, 0.5f}, {-10, 0}, {180, 40}, std::move(onClick));
    // Replaces the colour the shared button helper gave it, so the button must have its UIImage on
    // the same object.
    b->getComponent<UIImage>()->setColour(kAccent);
    return b;
}

void buildSettingsScreens(GameController& controller, GameObject& garageMenu, GameObject& pausePanel) {
    GameObject* options = controller.menuOptions.get();
    GameObject* controls = controller.menuControllers.get();
    GameObject* quality = controller.menuQuality.get();
    GameObject* timeWeather = controller.menuTimeAndWeather.get();
    if (options) {
        buildOptions(controller, *options);
        onBack(*options, backFromOptions, controller);
    }
    // These three share one way back, to the options panel. The time and weather panel gets
    // nothing else here; its contents are built separately.
    for (GameObject* sub : {controls, quality, timeWeather})
        if (sub) onBack(*sub, backToOptions, controller);
    if (controls) buildControls(controller, *controls);
    if (quality) buildQuality(controller, *quality);

    // Both buttons open the same panel; backFromOptions tells the two origins apart by inGame.
    shared::uibuild::button(&garageMenu, "Options", "OPTIONS", {0.5f, 0.0f}, {-18, 20}, {200, 48},
                    call(controller, &GameController::ShowMenuOptions));
    shared::uibuild::button(&pausePanel, "Options", "OPTIONS", {0.5f, 0.0f}, {100, 50}, {220, 56},
                    call(controller, &GameController::ShowMenuOptions));
}

}  // namespace content::ui::settings
