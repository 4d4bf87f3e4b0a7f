#include "content/ui/DrivingInstruments.h"

#include <string>

#include "shared/UIBuild.h"
#include "controls/camera/VehicleCameraController.h"
#include "controls/hud/GPSInfos.h"
#include "controls/hud/HudButtonsController.h"
#include "controls/hud/SpeedometerController.h"
#include "controls/hud/TachometerController.h"
#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIImage.h"
#include "toolkit/VXTools.h"
#include "truck/VXHudButtons.h"

using namespace engine;

namespace content::ui {
namespace {

const vec4 kPanel{0.06f, 0.08f, 0.11f, 0.78f};
const vec4 kDial{0.10f, 0.11f, 0.13f, 0.92f};
const vec4 kTick{0.80f, 0.80f, 0.78f, 1.0f};
const vec4 kNeedle{0.95f, 0.30f, 0.12f, 1.0f};
const vec4 kText{0.96f, 0.96f, 0.94f, 1.0f};
const vec4 kRed{0.90f, 0.16f, 0.12f, 1.0f};

struct Dial {
    Text* reading = nullptr;
    UIImage* needle = nullptr;
};

// A square dial face with ticks around its sweep and a needle turning about the centre. The sweep
// runs clockwise from `startDegrees` over `sweepDegrees`, as the controllers turn their needles.
Dial buildDial(GameObject* parent, const std::string& name, const std::string& unit, vec2 anchor, vec2 position,
               float startDegrees, float sweepDegrees, int ticks) {
    UIImage* face = shared::uibuild::panel(parent, name, anchor, position, {130, 130}, kDial);
    face->setRaycastTarget(false);
    GameObject* f = &face->gameObject();
    for (int i = 0; i <= ticks; ++i) {
        const float angle = startDegrees - sweepDegrees * static_cast<float>(i) / static_cast<float>(ticks);
        RectTransform* arm = shared::uibuild::rect(f, "Tick" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {1, 1});
        arm->transform().setLocalRotation(math::fromEuler(vec3(0.0f, 0.0f, angle)));
        UIImage* tick = shared::uibuild::panel(&arm->gameObject(), "Mark", {0.5f, 0.5f}, {54, 0}, {i % 2 == 0 ? 12.0f : 7.0f, 3}, kTick);
        tick->setRaycastTarget(false);
    }
    // The needle lies along +x from the centre and turns about its base, so its rotation is the dial angle.
    UIImage* needle = shared::uibuild::panel(f, "Needle", {0.5f, 0.5f}, {0, 0}, {50, 4}, kNeedle);
    needle->setRaycastTarget(false);
    if (auto* r = needle->gameObject().getComponent<RectTransform>()) {
        r->setPivot({0.0f, 0.5f});
        r->setAnchoredPosition({0.0f, 0.0f});
    }
    needle->transform().setLocalRotation(math::fromEuler(vec3(0.0f, 0.0f, startDegrees)));
    shared::uibuild::panel(f, "Hub", {0.5f, 0.5f}, {0, 0}, {10, 10}, kNeedle)->setRaycastTarget(false);
    Text* reading = shared::uibuild::label(f, "Value", "0", 22, {0.5f, 0.5f}, {0, -28}, {110, 26});
    reading->setColour(kText);
    shared::uibuild::label(f, "Unit", unit, 12, {0.5f, 0.5f}, {0, -47}, {110, 16})->setColour(kTick);
    return {reading, needle};
}

}  // namespace

void buildDrivingInstruments(GameObject& hud) {
    GameObject* root = &hud;

    // The dials flank the rig above the key hints on desktop; on phones, whose bottom edge holds the
    // arrows and pedals, they sit under the fuel gauge.
    GameObject* cluster = &shared::uibuild::fill(root, "Instruments")->gameObject();
    cluster->transform().setAsFirstSibling();  // under the buttons, which keep their clicks
    // The GPS map belongs to the instruments: HIDE clears the view of both.
    if (Transform* map = hud.transform().find("Minimap")) map->setParent(&cluster->transform(), false);
    const bool mobile = VXTools::isMobilePlatform();
    const vec2 anchor = mobile ? vec2(0.0f, 1.0f) : vec2(0.5f, 0.0f);
    const vec2 speedoAt = mobile ? vec2(20, -150) : vec2(-195, 66);
    const vec2 tachoAt = mobile ? vec2(160, -150) : vec2(195, 66);
    // The speedometer sweeps half a turn over the top, 0 on the left to 140 km/h on the right.
    const Dial speedo = buildDial(cluster, "Speedometer", "km/h", anchor, speedoAt, 180.0f, 180.0f, 14);
    auto* speedometer = speedo.needle->transform().parent()->gameObject().addComponent<SpeedometerController>();
    speedometer->maxDisplayedSpeed = 140.0f;
    speedometer->needleOffset = 180.0f;
    speedometer->textSpeed = speedo.reading;
    speedometer->imageNeedle = speedo.needle;
    // The tachometer's needle turns 330 degrees over its range, from the lower left.
    const Dial tacho = buildDial(cluster, "Tachometer", "rpm", anchor, tachoAt, 255.0f, 330.0f, 14);
    auto* tachometer = tacho.needle->transform().parent()->gameObject().addComponent<TachometerController>();
    tachometer->maxDisplayedRMP = 2800.0f;
    tachometer->needleOffset = 255.0f;
    tachometer->textRMP = tacho.reading;
    tachometer->imageNeedle = tacho.needle;

    // GPS panel under the top frame: speed, distance to go, time to go and the limit ahead.
    UIImage* gpsPanel = shared::uibuild::panel(root, "GPSInfos", {0.5f, 1.0f}, {0, -92}, {560, 56}, kPanel);
    gpsPanel->setRaycastTarget(false);
    GameObject* g = &gpsPanel->gameObject();
    auto* gps = g->addComponent<GPSInfos>();
    gps->truckSpeedTxt = shared::uibuild::label(g, "TruckSpeed", "0", 22, {0.0f, 0.5f}, {70, 0}, {120, 40});
    gps->distanceTxt = shared::uibuild::label(g, "Distance", "0", 22, {0.0f, 0.5f}, {200, 0}, {120, 40});
    gps->timeTxt = shared::uibuild::label(g, "Time", "-", 22, {0.0f, 0.5f}, {330, 0}, {120, 40});
    UIImage* sign = shared::uibuild::panel(g, "SpeedLimitSign", {1.0f, 0.5f}, {-40, 0}, {48, 48}, kRed);
    sign->setRaycastTarget(false);
    shared::uibuild::panel(&sign->gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {38, 38}, {1, 1, 1, 1})->setRaycastTarget(false);
    gps->speed = shared::uibuild::label(&sign->gameObject(), "SpeedLimit", "-", 20, {0.5f, 0.5f}, {0, 0}, {40, 40});
    gps->speed.get()->setColour({0, 0, 0, 1});
    GameObject* warning = &shared::uibuild::label(root, "OverLimit", "SLOW DOWN", 26, {0.5f, 1.0f}, {0, -140}, {300, 36})->gameObject();
    warning->getComponent<Text>()->setColour(kRed);
    warning->setActive(false);
    gps->overLimit = warning;

    auto* buttons = root->addComponent<HudButtonsController>();
    if (auto* horn = root->getComponent<VXHudHorn>()) {
        Ref<VXHudHorn> hornRef = horn;
        buttons->vxHudHorn = [hornRef](bool on) {
            if (VXHudHorn* h = hornRef.get()) h->hornPressed(on);
        };
    }
    buttons->pauseMenu = [] {
        if (auto* controller = engine::world().findObjectOfType<GameController>()) controller->ShowMenuPause();
    };
    buttons->hud = g;
    buttons->panel = cluster;

    // HUD buttons along the top frame.
    Ref<HudButtonsController> ref = buttons;
    shared::uibuild::button(root, "ButtonCamera", "CAMERA", {0.0f, 1.0f}, {130, -28}, {110, 44}, [] {
        if (auto* camera = engine::world().findObjectOfType<VehicleCameraController>()) camera->ChangeCamera();
    });
    shared::uibuild::button(root, "ButtonGPS", "GPS", {1.0f, 1.0f}, {-345, -28}, {90, 44}, [ref] {
        if (HudButtonsController* b = ref.get()) b->GPSButtonDown();
    });
    Button* hide = shared::uibuild::button(root, "ToggleHide", "HIDE", {1.0f, 1.0f}, {-445, -28}, {90, 44});
    auto* toggle = hide->gameObject().addComponent<Toggle>();
    toggle->setIsOnWithoutNotify(false);
    toggle->onValueChanged().addListener([ref](bool) {
        if (HudButtonsController* b = ref.get()) b->HidePanel();
    });
    buttons->toggleValue = toggle;
    if (Transform* route = hud.transform().find("ButtonsGPS/ToggleRoute")) {
        buttons->toggleShowLines = route->gameObject().getComponent<Button>();
        buttons->buttonToggleLine = &route->gameObject();
    }
    if (Transform* hints = hud.transform().find("KeyboardHints")) buttons->labelsOnMac.push_back(&hints->gameObject());

    // Covers the HUD for its first half second while the drive settles.
    GameObject* cover = &shared::uibuild::panel(root, "PanelLoading", {0.5f, 0.5f}, {0, 0}, {1280, 720}, {0, 0, 0, 1})->gameObject();
    cover->getComponent<UIImage>()->setRaycastTarget(false);
    buttons->PanelLoading = cover;
}

}  // namespace content::ui
