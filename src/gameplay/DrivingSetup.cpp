/*
 * Builds the driving controls in code: components on the truck, the HUD's gauges and buttons, the
 * refuel window and the sensitivity sliders. The four public functions each fill an object handed
 * to them, and the helpers above them each build one group of widgets. Button callbacks hold a Ref
 * to their component, or look up the game controller when pressed, and do nothing if it is gone.
 * Phones get pedals, arrows and a steering wheel, while desktop gets the key hints; the other
 * groups are shared.
 */
#include "gameplay/DrivingSetup.h"

#include <algorithm>

#include "shared/UIBuild.h"
#include "controls/ArrowMovement.h"
#include "gameplay/DrivingRunSummary.h"
#include "controls/AxisButtonsControler.h"
#include "controls/HoldButton.h"
#include "controls/HUDControllers.h"
#include "controls/Joystick.h"
#include "controls/SensibilityController.h"
#include "controls/TruckReset.h"
#include "controls/VehicleStandardInput.h"
#include "controls/camera/VehicleCameraController.h"
#include "controls/hud/KeyHintsFade.h"
#include "gameplay/GameController.h"
#include "gameplay/HandbrakeButtonLook.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXTools.h"
#include "truck/CambioChange.h"
#include "truck/DieselControl.h"
#include "truck/HUDHandbrakeBlink.h"
#include "truck/SteeringWheelRotate.h"
#include "truck/ToggleHandBrake.h"
#include "truck/LightsRunSummary.h"
#include "truck/ToggleLights.h"
#include "truck/TruckDiesel.h"
#include "truck/TruckDrag.h"
#include "truck/VXHudButtons.h"
#include "truck/VehicleCabineController.h"
#include "truck/VolanteTrucksRotate.h"
#include "world/RoadCheck.h"

using namespace engine;

namespace gameplay::driving {

namespace {

// Colours are red, green, blue and alpha, each from 0 to 1.
const vec4 kPanel{0.06f, 0.08f, 0.11f, 0.78f};
const vec4 kAccent{0.95f, 0.62f, 0.12f, 1.0f};
const vec4 kGreen{0.30f, 0.80f, 0.35f, 1.0f};
const vec4 kRed{0.85f, 0.22f, 0.18f, 1.0f};
const vec4 kText{0.96f, 0.96f, 0.94f, 1.0f};

// Finds a descendant by its slash-separated path, or gives null when there is none, so callers
// must allow for a truck model that lacks the part.
GameObject* child(GameObject& o, const char* path) {
    Transform* t = o.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

// Reuses a component that is already there, so attaching the controls twice does not double it.
template <class T> T* addOnce(GameObject& o) {
    T* c = o.getComponent<T>();
    return c ? c : o.addComponent<T>();
}

// Looked up again at each press, so no button keeps a pointer to a controller from an earlier
// scene.
GameController* controller() { return Engine::current().world().findObjectOfType<GameController>(true); }

// Builds a button that acts on both press and release, unlike the click buttons. The text size is
// the smaller of 42% of the height and 22% of the width, so that it fits both shapes: a 110 x 48
// button gets about 20 from its height, the 110 x 200 gas pedal about 24 from its width.
HoldButton* holdButton(GameObject* parent, const char* name, const char* text, vec2 anchor, vec2 pos, vec2 size,
                       vec4 colour, std::function<void()> down, std::function<void()> up) {
    UIImage* img = shared::uibuild::panel(parent, name, anchor, pos, size, colour);
    Text* t = shared::uibuild::label(&img->gameObject(), "Text", text, std::min(size.y * 0.42f, size.x * 0.22f), {0.5f, 0.5f}, {0, 0}, size);
    t->setColour({0.08f, 0.08f, 0.08f, 1.0f});
    auto* h = img->gameObject().addComponent<HoldButton>();
    // Held, the control darkens, so a finger on it can tell it took the press.
    Ref<UIImage> face = img;
    // Only the colour is scaled; alpha stays, so a see-through button does not fade when held.
    const vec4 held{colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, colour.a};
    h->onDown = [face, held, down = std::move(down)] {
        if (UIImage* f = face.get()) f->setColour(held);
        if (down) down();
    };
    // Puts the original colour back before running the action. Either action may be empty, hence
    // the check.
    h->onUp = [face, colour, up = std::move(up)] {
        if (UIImage* f = face.get()) f->setColour(colour);
        if (up) up();
    };
    return h;
}

void buildFuelGauge(GameObject* hud) {
    // Positions are offsets of the anchored edge (uibuild puts the pivot on the anchor).
    UIImage* frame = shared::uibuild::panel(hud, "FuelGauge", {0.0f, 1.0f}, {20, -96}, {300, 40}, kPanel);
    frame->setRaycastTarget(false);
    GameObject* f = &frame->gameObject();
    shared::uibuild::label(f, "Label", "FUEL", 16, {0.0f, 0.5f}, {12, 0}, {60, 30})->setColour(kText);
    shared::uibuild::panel(f, "BarBack", {0.0f, 0.5f}, {76, 0}, {210, 18}, {0.15f, 0.15f, 0.15f, 1.0f})->setRaycastTarget(false);
    // Left-pivoted, so the bar shrinks toward the left end as the tank empties.
    UIImage* bar = shared::uibuild::panel(f, "FuelBar", {0.0f, 0.5f}, {76, 0}, {210, 18}, kGreen);
    // The bar and its background are pictures only and should not catch touches meant for the
    // controls.
    bar->setRaycastTarget(false);
    bar->gameObject().addComponent<DieselControl>();
}

// Builds the handbrake button and its warning text and joins them to the pedals. The Toggle takes
// the press, ToggleHandBrake acts on it, HandbrakeButtonLook gets the two faces and
// HUDHandbrakeBlink gets the hint. The pedals object must exist before this runs.
void buildHandbrake(GameObject* hud, AxisButtonsControler* pedals) {
    UIImage* img = shared::uibuild::panel(hud, "HandBrake", {1.0f, 0.5f}, {-70, 40}, {110, 56}, kPanel);
    GameObject* o = &img->gameObject();
    // Released: a dark frame round a green-grey plate; applied: the whole face turns red.
    UIImage* applied = shared::uibuild::panel(o, "Applied", {0.5f, 0.5f}, {0, 0}, {110, 56}, kRed);
    applied->setRaycastTarget(false);
    applied->gameObject().setActive(false);
    // Six units smaller each way than the 110 x 56 button, which leaves a 3-unit rim of the dark
    // panel showing on each side.
    UIImage* released = shared::uibuild::panel(o, "Released", {0.5f, 0.5f}, {0, 0}, {104, 50}, {0.20f, 0.30f, 0.22f, 1.0f});
    released->setRaycastTarget(false);
    shared::uibuild::label(o, "Text", "(P) BRAKE", 17, {0.5f, 0.5f}, {0, 0}, {110, 56})->setColour(kText);
    auto* look = o->addComponent<HandbrakeButtonLook>();
    look->released = &released->gameObject();
    look->applied = &applied->gameObject();
    auto* toggle = o->addComponent<Toggle>();
    // Set without notifying, so building the HUD does not count as a press of the handbrake.
    toggle->setIsOnWithoutNotify(false);
    auto* hb = o->addComponent<ToggleHandBrake>();
    hb->toggleHandBrake = toggle;
    hb->imageToggle = &released->gameObject();
    Text* hint = shared::uibuild::label(hud, "HandbrakeHint", "HANDBRAKE ON", 22, {0.5f, 0.5f}, {0, 200}, {360, 36});
    hint->setColour(kRed);
    hint->gameObject().setActive(false);
    // The blinker sits on the HUD root and not on the hint, so hiding the hint object does not
    // disable the component that blinks it.
    auto* blink = hud->addComponent<HUDHandbrakeBlink>();
    blink->texto = &hint->gameObject();
    hb->tipHandBrake = blink;
    Ref<ToggleHandBrake> ref = hb;
    // The new toggle value is ignored: each change is passed on as one press, and ToggleHandBrake
    // decides what it means.
    toggle->onValueChanged().addListener([ref](bool) {
        if (ToggleHandBrake* h = ref.get()) h->ButtonHandBrakeDown();
    });
    pedals->HandBrake = o;
}

// Builds the gear switch from two labels in the same place, with only D visible at first. The
// caller picks the position because phones and desktop place it differently.
void buildGear(GameObject* hud, vec2 anchor, vec2 pos) {
    UIImage* img = shared::uibuild::panel(hud, "CambioChange", anchor, pos, {110, 56}, kPanel);
    GameObject* o = &img->gameObject();
    auto* change = o->addComponent<CambioChange>();
    Text* d = shared::uibuild::label(o, "Forward", "D  DRIVE", 17, {0.5f, 0.5f}, {0, 0}, {110, 56});
    d->setColour(kGreen);
    Text* r = shared::uibuild::label(o, "Reverse", "R  REVERSE", 17, {0.5f, 0.5f}, {0, 0}, {110, 56});
    r->setColour(kAccent);
    r->gameObject().setActive(false);
    // The order matters: forward is index 0 and reverse is index 1.
    change->images = {Ref<GameObject>(&d->gameObject()), Ref<GameObject>(&r->gameObject())};
    Ref<CambioChange> ref = change;
    o->addComponent<Button>()->onClick().addListener([ref] {
        if (CambioChange* c = ref.get()) c->ChangeCambioMode();
    });
}

// Stacks three buttons up the right edge. They are 48 high and 60 apart, so 12 units stay free
// between them.
void buildSideButtons(GameObject* hud) {
    shared::uibuild::button(hud, "ButtonReset", "RESET", {1.0f, 0.5f}, {-70, 110}, {110, 48}, [] {
        if (GameController* gc = controller()) gc->DoResetVehicle();
    });
    // The horn and engine components live on the HUD root. Their buttons only pass on true when
    // pressed and false when released, so both calls are needed for a full press.
    auto* horn = hud->addComponent<VXHudHorn>();
    Ref<VXHudHorn> hornRef = horn;
    holdButton(hud, "ButtonHorn", "HORN", {1.0f, 0.5f}, {-70, 170}, {110, 48}, kAccent,
               [hornRef] { if (VXHudHorn* h = hornRef.get()) h->hornPressed(true); },
               [hornRef] { if (VXHudHorn* h = hornRef.get()) h->hornPressed(false); });
    auto* engineStart = hud->addComponent<VXHudStartEngine>();
    Ref<VXHudStartEngine> startRef = engineStart;
    holdButton(hud, "ButtonStartEngine", "ENGINE", {1.0f, 0.5f}, {-70, 230}, {110, 48}, kAccent,
               [startRef] { if (VXHudStartEngine* s = startRef.get()) s->buttonPressed(true); },
               [startRef] { if (VXHudStartEngine* s = startRef.get()) s->buttonPressed(false); });
}

// Adds the two phone pedals to the existing pedals object. Gas takes the right 110 units, and the
// brake's right edge is at -130, which leaves a gap of 20.
void buildPedals(GameObject* hud, AxisButtonsControler* pedals) {
    GameObject* o = &pedals->gameObject();
    Ref<AxisButtonsControler> ref = pedals;
    // One release action serves both pedals; each button gets its own copy.
    auto up = [ref] { if (AxisButtonsControler* p = ref.get()) p->ButtonUp(); };
    holdButton(o, "Accelerator", "GAS", {1.0f, 0.0f}, {0, 0}, {110, 200}, kGreen,
               [ref] { if (AxisButtonsControler* p = ref.get()) p->ButtonDownAccelerator(); }, up);
    holdButton(o, "Brake", "BRAKE", {1.0f, 0.0f}, {-130, 0}, {130, 130}, kRed,
               [ref] { if (AxisButtonsControler* p = ref.get()) p->ButtonDownBrake(); }, up);
    (void)hud;
}

// Builds the phone steering: an arrow at each end and a wheel between them. In the 420-wide strip
// the arrows cover 0 to 120 and 300 to 420, and the 110-wide wheel covers 155 to 265, so they do
// not overlap.
void buildSteering(GameObject* hud) {
    GameObject* controls = &shared::uibuild::rect(hud, "SteeringControls", {0.0f, 0.0f}, {370, 20}, {420, 130})->gameObject();
    auto* arrows = controls->addComponent<ArrowMovement>();
    Ref<ArrowMovement> ref = arrows;
    auto up = [ref] { if (ArrowMovement* a = ref.get()) a->ButtonUp(); };
    holdButton(controls, "SteerLeft", "<", {0.0f, 0.5f}, {0, 0}, {120, 120}, kAccent,
               [ref] { if (ArrowMovement* a = ref.get()) a->ButtonLeft(); }, up);
    holdButton(controls, "SteerRight", ">", {1.0f, 0.5f}, {0, 0}, {120, 120}, kAccent,
               [ref] { if (ArrowMovement* a = ref.get()) a->ButtonRight(); }, up);
    // The wheel: the knob is dragged, the picture turns with it.
    UIImage* wheel = shared::uibuild::panel(controls, "SteeringWheel", {0.5f, 0.5f}, {0, 0}, {110, 110}, {0.2f, 0.2f, 0.22f, 0.9f});
    // The wheel picture lets touches through; the knob is the part that takes the drag.
    wheel->setRaycastTarget(false);
    shared::uibuild::panel(&wheel->gameObject(), "Spoke", {0.5f, 0.5f}, {0, 0}, {96, 14}, kText)->setRaycastTarget(false);
    auto* rotate = wheel->gameObject().addComponent<SteeringWheelRotate>();
    // The knob is a child of the strip and not of the wheel, so the wheel's rotation does not
    // carry it round.
    UIImage* knob = shared::uibuild::panel(controls, "Knob", {0.5f, 0.5f}, {0, 0}, {40, 40}, {1, 1, 1, 0.25f});
    auto* stick = knob->gameObject().addComponent<Joystick>();
    rotate->joystick = stick;
}

// The light switch, the indicators and the hazards down the left edge. Each icon is the button's
// lamp picture: steady for the headlights, blinking for the indicators.
void buildLightButtons(GameObject* hud) {
    GameObject* column = &shared::uibuild::rect(hud, "Lights", {0.0f, 0.5f}, {20, 40}, {110, 236})->gameObject();
    // Holds what differs between the four switches. The member function pointer names the
    // ToggleLights action, so a single loop can wire them all.
    struct Row { const char* name; const char* text; float y; Key key; void (ToggleLights::*change)(); };
    const Row rows[] = {{"Headlights", "LIGHTS", 94, Key::K, &ToggleLights::ChangeLight},
                        {"IndicatorLeft", "< LEFT", 34, Key::Q, &ToggleLights::ChangeLeftLight},
                        {"IndicatorRight", "RIGHT >", -26, Key::E, &ToggleLights::ChangeRightLight},
                        {"Hazards", "HAZARD", -86, Key::Z, &ToggleLights::ChangeEmergencyLights}};
    for (const Row& r : rows) {
        UIImage* img = shared::uibuild::panel(column, r.name, {0.0f, 0.5f}, {0, r.y}, {110, 52}, kPanel);
        GameObject* o = &img->gameObject();
        UIImage* icon = shared::uibuild::panel(o, "Icon", {0.0f, 0.5f}, {8, 0}, {16, 16}, kAccent);
        icon->setRaycastTarget(false);
        shared::uibuild::label(o, "Text", r.text, 16, {0.5f, 0.5f}, {10, 0}, {90, 48})->setColour(kText);
        auto* toggle = o->addComponent<Toggle>();
        // Starts off, before the listener is added, so no light is switched while the HUD is
        // built.
        toggle->setIsOnWithoutNotify(false);
        auto* lights = o->addComponent<ToggleLights>();
        lights->thisToggle = toggle;
        lights->key = r.key;
        lights->checkmarkLight = &icon->gameObject();
        // The switch shows its state; an indicator's icon only lights while it blinks.
        if (r.change == &ToggleLights::ChangeLight) toggle->setGraphic(icon);
        else icon->gameObject().setActive(false);
        Ref<ToggleLights> ref = lights;
        // Copied out of the row because rows ends with this function while the listener lives on;
        // capturing r would leave a dangling reference.
        auto change = r.change;
        toggle->onValueChanged().addListener([ref, change](bool) {
            if (ToggleLights* l = ref.get()) (l->*change)();
        });
    }
}

void buildKeyHints(GameObject* hud) {
    UIImage* frame = shared::uibuild::panel(hud, "KeyboardHints", {0.5f, 0.0f}, {0, 34}, {900, 44}, kPanel);
    frame->setRaycastTarget(false);
    frame->gameObject().addComponent<KeyHintsFade>();
    // K, Q/E and Z repeat the keys given to the rows in buildLightButtons. A key changed there has
    // to be changed in this text as well.
    shared::uibuild::label(&frame->gameObject(), "Text",
                   "W/UP throttle  S/DOWN brake  CTRL+S reverse  A/D steer  B handbrake  R reset  K lights  Q/E indicators  Z hazards", 14,
                   {0.5f, 0.5f}, {0, 0}, {880, 40})->setColour(kText);
}

}  // namespace

void attachDriverControls(GameObject& truck) {
    auto* reader = truck.getComponent<VehicleStandardInput>();
    // Only a reader added here is disabled; one that the truck already has keeps its state.
    if (!reader) {
        reader = truck.addComponent<VehicleStandardInput>();
        reader->setEnabled(false);
    }
    // Pedals with a gear switch on phones; on desktop the brake key brakes and Ctrl+brake reverses.
    reader->continuousForwardAndReverse = VXTools::isMobilePlatform();
    addOnce<TruckReset>(truck);
    addOnce<TruckDiesel>(truck);
    addOnce<TruckDrag>(truck);
    addOnce<RoadCheck>(truck);

    auto* cab = addOnce<VehicleCabineController>(truck);
    // Each of these is null if the model has no such part.
    cab->cabineHigh = child(truck, "Cabin/CabHigh");
    cab->cabineLow = child(truck, "Cabin/CabLow");
    cab->objOpacity = child(truck, "FakeShadow");
    Ref<VehicleCabineController> cabRef = cab;
    // The hook is static, so there is one for the whole game: the truck attached last receives the
    // camera's calls. The Ref lets the hook outlive its truck, since a call then does nothing.
    VehicleCameraController::vehicleCabineController = [cabRef](bool driverView) {
        if (VehicleCabineController* c = cabRef.get()) c->CabineController(driverView);
    };

    // A truck without this exact path gets no turning cab wheel; the rest of the setup still
    // holds.
    if (GameObject* wheel = child(truck, "Cabin/CabHigh/SteeringColumn/SteeringWheel"))
        addOnce<VolanteTrucksRotate>(*wheel)->vehicleController = truck.getComponent<VehicleController>();
}

void buildDrivingHUD(GameObject& hud) {
    // Guarded by a static flag, so building the HUD again does not add the fields twice.
    addRunSummaryFields();
    truck::addLightsRunSummary();
    GameObject* root = &hud;
    const bool mobile = VXTools::isMobilePlatform();
    buildFuelGauge(root);
    // Made on desktop too, although it has no visible pedals there, because the handbrake needs
    // the pedal component.
    GameObject* pedalsObject = &shared::uibuild::rect(root, "Pedals", {1.0f, 0.0f}, {-20, 20}, {280, 200})->gameObject();
    auto* pedals = pedalsObject->addComponent<AxisButtonsControler>();
    buildHandbrake(root, pedals);
    buildSideButtons(root);
    buildLightButtons(root);
    if (mobile) {
        // Its right edge is at -320 and the pedal area reaches left to -300, so the switch sits 20
        // units beside the pedals.
        buildGear(root, {1.0f, 0.0f}, {-320, 20});
        buildPedals(root, pedals);
        buildSteering(root);
    } else {
        buildGear(root, {1.0f, 0.5f}, {-70, -30});
        buildKeyHints(root);
    }
}

void buildRefuelPanel(GameObject& panel) {
    GameObject* window = &shared::uibuild::rect(&panel, "Window", {0.5f, 0.5f}, {0, 0}, {560, 340})->gameObject();
    // Moves the window ahead of children the panel already had, so it is child 0.
    window->transform().setAsFirstSibling();
    shared::uibuild::label(window, "Message", "Your tank needs diesel.", 22, {0.5f, 0.5f}, {0, 20}, {520, 40});
    Ref<GameObject> panelRef = &panel;
    // Pressing it closes the panel through the game controller, which gets the panel as an
    // argument.
    Button* b = shared::uibuild::button(window, "ButtonRefuelNow", "REFUEL NOW", {0.5f, 0.0f}, {0, 60}, {240, 56}, [panelRef] {
        if (GameController* gc = controller()) gc->ExitMenu(panelRef.get());
    });
    // Starts hidden; building the panel does not show it.
    b->gameObject().setActive(false);
}

void buildSensitivitySettings(GameObject& panel) {
    auto* settings = addOnce<HUDControllers>(panel);
    // slot points at the HUDControllers field that is to hold the row's slider, so the loop can
    // fill both fields without knowing their names.
    struct Row { const char* name; const char* title; float y; float value; Ref<Slider>* slot; };
    Row rows[] = {{"SliderJoystick", "STEERING WHEEL", 40, 35, &settings->sliderJoystick},
                  {"SliderAccelerometer", "TILT", -30, 10, &settings->sliderAccelerometer}};
    for (Row& r : rows) {
        shared::uibuild::label(&panel, std::string(r.name) + "Title", r.title, 18, {0.5f, 0.5f}, {-170, r.y}, {180, 30});
        UIImage* track = shared::uibuild::panel(&panel, r.name, {0.5f, 0.5f}, {30, r.y}, {220, 16}, {0.3f, 0.3f, 0.3f, 1});
        auto* slider = track->gameObject().addComponent<Slider>();
        // The range and whole steps are set before the value, so 35 and 10 are placed on the final
        // 1 to 100 scale. No change is notified for these starting values.
        slider->setRange(1.0f, 100.0f);
        slider->setWholeNumbers(true);
        slider->setValueWithoutNotify(r.value);
        *r.slot = slider;
        Text* value = shared::uibuild::label(&panel, std::string(r.name) + "Value", "", 18, {0.5f, 0.5f}, {190, r.y}, {80, 30});
        // The number starts as empty text; its controller is given the slider it belongs to.
        value->gameObject().addComponent<SensibilityController>()->slider = slider;
    }
    Ref<HUDControllers> ref = settings;
    shared::uibuild::button(&panel, "ButtonDone", "DONE", {0.5f, 0.0f}, {-100, 50}, {160, 48}, [ref] {
        if (HUDControllers* h = ref.get()) h->OnButtonDone();
    });
    shared::uibuild::button(&panel, "ButtonResetSensitivity", "RESET", {0.5f, 0.0f}, {100, 50}, {160, 48}, [ref] {
        if (HUDControllers* h = ref.get()) h->OnButtonReset();
    });
}

}  // namespace gameplay::driving
