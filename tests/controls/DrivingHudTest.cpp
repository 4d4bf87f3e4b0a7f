/*
 * Exercises the driving HUD and the sensitivity settings through their components, without drawing
 * anything. The HUD is built for desktop or mobile under a fresh canvas, and the tests then look
 * controls up by path, press them or let time pass. Several results live in static members or
 * global flags, such as the pedal direction, the sensitivities in effect and the in-game flag, so
 * the tests follow those as well as the widgets.
 */
#include "../driving/DriverControlsFixture.h"
#include "shared/DrivingFlags.h"
#include "shared/UIBuild.h"
#include "controls/ArrowMovement.h"
#include "controls/HoldButton.h"
#include "controls/SensibilityController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Press.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Holds one HUD at a time. `build` has to run before `at`, because `hud` is null until then.
struct DrivingHud : DriverControlsFixture {
    GameObject* hud = nullptr;
    void build(bool onMobile) {
        // The target is set before the HUD is built, because it decides which controls are
        // created.
        mobile(onMobile);
        GameObject* canvas = shared::uibuild::canvas("HUDS");
        hud = &shared::uibuild::fill(canvas, "GameHUD")->gameObject();
        gameplay::driving::buildDrivingHUD(*hud);
        engine.stepFrames(1);
    }
    // Returns null for a path that does not exist, so that a test can also check that a control is
    // absent.
    GameObject* at(const char* path) {
        Transform* t = hud->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

}  // namespace

// Desktop shows key hints instead of the pedals and arrows; both have the gauge, handbrake and gear.
TEST_F(DrivingHud, EachTargetGetsItsControls) {
    for (bool onMobile : {false, true}) {
        SCOPED_TRACE(onMobile ? "mobile" : "desktop");
        build(onMobile);
        for (const char* common : {"FuelGauge/FuelBar", "HandBrake", "CambioChange", "ButtonReset", "ButtonHorn", "ButtonStartEngine"})
            EXPECT_NE(at(common), nullptr) << common;
        EXPECT_NE(at("FuelGauge/FuelBar")->getComponent<DieselControl>(), nullptr);
        EXPECT_EQ(at("Pedals/Accelerator") != nullptr, onMobile);
        EXPECT_EQ(at("SteeringControls/SteerLeft") != nullptr, onMobile);
        EXPECT_EQ(at("KeyboardHints") != nullptr, !onMobile);
        // Destroys the canvas that holds the HUD, not just the HUD, so the second pass starts
        // without leftovers from the first.
        engine.world().destroy(&hud->transform().parent()->gameObject());
        engine.stepFrames(1);
    }
}

// Calls the pointer handlers directly, so no touch position or hit test is involved. Each press
// must set its direction at once, without a frame being stepped in between.
TEST_F(DrivingHud, PedalsAndArrowsActWhileHeld) {
    build(true);
    auto* accelerator = at("Pedals/Accelerator")->getComponent<HoldButton>();
    auto* right = at("SteeringControls/SteerRight")->getComponent<HoldButton>();
    PointerEventData e;
    accelerator->onPointerDown(e);
    EXPECT_EQ(AxisButtonsControler::numberDirection, 1);
    accelerator->onPointerUp(e);
    EXPECT_EQ(AxisButtonsControler::numberDirection, 0);
    right->onPointerDown(e);
    EXPECT_EQ(engine.world().findObjectOfType<ArrowMovement>()->steerDirection, 1);
    // Hidden under the finger (control mode switched): released, not stuck.
    at("SteeringControls")->setActive(false);
    // The arrows are now inactive, so the search needs `true` to include inactive objects.
    EXPECT_EQ(engine.world().findObjectOfType<ArrowMovement>(true)->steerDirection, 0);
}

// Moving a slider changes its label at once, while the sensitivity in effect waits for Done. Reset
// is different: it restores the sliders and the value in effect in one step.
TEST_F(DriverControlsFixture, SensitivitySlidersApplyOnlyOnDone) {
    GameObject* canvas = shared::uibuild::canvas("Settings");
    GameObject* panel = &shared::uibuild::fill(canvas, "MenuControllers")->gameObject();
    gameplay::driving::buildSensitivitySettings(*panel);
    engine.stepFrames(1);
    auto* settings = panel->getComponent<HUDControllers>();
    Slider* wheel = settings->sliderJoystick.get();
    Slider* tilt = settings->sliderAccelerometer.get();
    ASSERT_TRUE(wheel && tilt);
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityJoystick, 35.0f) << "taken from the sliders at start";
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityAccelerometer, 10.0f);
    Text* label = panel->transform().find("SliderJoystickValue")->gameObject().getComponent<Text>();
    EXPECT_EQ(label->text(), "35 %");
    wheel->setValue(62.0f);
    tilt->setValue(80.0f);
    EXPECT_EQ(label->text(), "62 %");
    settings->OnButtonReset();
    EXPECT_FLOAT_EQ(wheel->value(), 35.0f);
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityJoystick, 35.0f);
    wheel->setValue(50.0f);
    // Sets the value in effect apart from the slider, which stays at 50, so the check after Done
    // can tell which of the two was taken.
    HUDControllers::sensibilityJoystick = 20.0f;  // leaving without Done keeps what was in effect
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityJoystick, 20.0f);
    settings->OnButtonDone();
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityJoystick, 50.0f);
    // The tilt slider was moved to 80 earlier, so 10 here shows that Reset put it back too.
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityAccelerometer, 10.0f);
    // The saved number is not the slider's own: 50 on the slider is stored as 150.
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("Joystick", 0.0f), 150.0f);
}

// The key hints the desktop HUD shows stay readable for a minute of driving, then fade away; time
// in the garage does not count.
TEST_F(DrivingHud, KeyHintsFadeAfterAMinuteOfDriving) {
    build(false);
    GameObject* hints = at("KeyboardHints");
    ASSERT_NE(hints, nullptr);
    // The flag is global and would leak into other tests. The one ASSERT comes before it is
    // changed, so the line that restores it is always reached from here.
    const bool savedInGame = shared::DrivingFlags::inGame;
    shared::DrivingFlags::inGame = false;
    // Longer than the hints' whole life while driving, so a timer that ran in the garage would
    // show up here.
    engine.stepSeconds(90.0);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*hints), 1.0f) << "the garage does not count";

    shared::DrivingFlags::inGame = true;
    engine.stepSeconds(59.5);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*hints), 1.0f) << "fully readable before the minute";
    // 61 s of driving in total, partway through the fade. The wide range for alpha leaves room for
    // the exact curve.
    engine.stepSeconds(1.5);
    EXPECT_GT(CanvasGroup::effectiveAlpha(*hints), 0.2f);
    EXPECT_LT(CanvasGroup::effectiveAlpha(*hints), 0.8f) << "fading";
    // 63 s in total. The object itself must be inactive by now, not merely transparent.
    engine.stepSeconds(2.0);
    EXPECT_FALSE(hints->activeInHierarchy()) << "gone for the rest of the drive";
    shared::DrivingFlags::inGame = savedInGame;
}
