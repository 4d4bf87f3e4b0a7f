/*
 * Checks the driver's on-screen and in-cab controls: handbrake button, gear button, cab switching
 * and the two steering wheels. Handlers are called directly, as a button would call them, and the
 * result is read from static input flags, object activity or transforms. Where a component looks
 * up its partners itself, one frame is stepped first. Motion of the cab's wheel needs simulated
 * time, while the buttons and the cab switch act at once.
 */
#include <cmath>

#include "../driving/DriverControlsFixture.h"
#include "controls/Joystick.h"
#include "controls/VehicleStandardInput.h"
#include "controls/camera/VehicleCameraController.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/CambioChange.h"
#include "truck/HUDHandbrakeBlink.h"
#include "truck/SteeringWheelRotate.h"
#include "truck/VehicleCabineController.h"
#include "truck/VolanteTrucksRotate.h"

using namespace engine;

namespace {
struct TruckControls : DriverControlsFixture {};
}  // namespace

// The press goes through three conditions in turn: outside a drive it does nothing, in a drive it
// flips the brake, and with the pedals blocked it applies the brake and locks the toggle.
TEST_F(TruckControls, HandbrakeToggleFlipsOnlyWhileDrivingAndLatchesWhenBlocked) {
    auto* reader = engine.world().createObject("Truck")->addComponent<VehicleStandardInput>();
    GameObject* button = engine.world().createObject("HandBrake");
    auto* toggle = button->addComponent<Toggle>();
    auto* hb = button->addComponent<ToggleHandBrake>();
    GameObject* picture = engine.world().createObject("Released");
    hb->imageToggle = picture;
    auto* hint = engine.world().createObject("Hint")->addComponent<HUDHandbrakeBlink>();
    hb->tipHandBrake = hint;
    engine.stepFrames(1);
    EXPECT_EQ(hb->toggleHandBrake.get(), toggle);

    hb->ButtonHandBrakeDown();
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 0.0f) << "the garage ignores the button";
    GameController::inGame = true;
    hb->ButtonHandBrakeDown();
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 1.0f);
    EXPECT_TRUE(ToggleHandBrake::isOnHandBrake);
    EXPECT_TRUE(hint->blink);
    // The picture stands for the released brake, so it is shown while the brake is off.
    EXPECT_FALSE(picture->activeSelf());
    hb->ButtonHandBrakeDown();
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 0.0f);
    EXPECT_FALSE(hint->blink);
    EXPECT_TRUE(picture->activeSelf());

    DieselControl::canAccelerate = false;  // empty tank: applied and locked
    hb->ButtonHandBrakeDown();
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 1.0f);
    EXPECT_FALSE(toggle->interactable());
    DieselControl::canAccelerate = true;  // the panel closes: released
    // The locked toggle doesn't stop this call, because it goes straight to the handler, and the
    // handler is what unlocks the toggle again.
    hb->ButtonHandBrakeDown();
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 0.0f);
    EXPECT_TRUE(toggle->interactable());
}

TEST_F(TruckControls, GearButtonTwiceRestoresForward) {
    auto* change = engine.world().createObject("Gear")->addComponent<CambioChange>();
    GameObject* f = engine.world().createObject("F");
    GameObject* r = engine.world().createObject("R");
    // The order counts: the first image is shown for forward, the second for reverse.
    change->images = {Ref<GameObject>(f), Ref<GameObject>(r)};
    change->ChangeCambioMode();
    EXPECT_FALSE(AxisButtonsControler::fowardInput);
    EXPECT_TRUE(r->activeSelf());
    EXPECT_FALSE(f->activeSelf());
    change->ChangeCambioMode();
    EXPECT_TRUE(AxisButtonsControler::fowardInput);
    EXPECT_TRUE(f->activeSelf());
    EXPECT_FALSE(r->activeSelf());
}

TEST_F(TruckControls, CameraHookSwitchesTheCabAndTheWheelsTurnWithTheSteering) {
    road();
    GameObject* t = truck("peperbelt386");
    Transform* high = t->transform().find("Cabin/CabHigh");
    Transform* low = t->transform().find("Cabin/CabLow");
    ASSERT_TRUE(high && low);
    // The hook has to be set by the time the truck has been spawned, and it is checked before
    // being called.
    ASSERT_TRUE(VehicleCameraController::vehicleCabineController);
    VehicleCameraController::vehicleCabineController(true);
    EXPECT_EQ(high->localScale(), vec3(1.0f));
    EXPECT_EQ(low->localScale(), vec3(0.0f));
    VehicleCameraController::vehicleCabineController(false);
    EXPECT_EQ(high->localScale(), vec3(0.0f));
    EXPECT_EQ(low->localScale(), vec3(1.0f));
    // A truck without its cab parts ignores the camera.
    auto* bare = engine.world().createObject("Bare")->addComponent<VehicleCabineController>();
    bare->cabineLow = &low->gameObject();
    // Only the low cab is assigned. It still has scale 1 from the switch above, and a call that
    // went ahead would have set it to 0.
    bare->CabineController(true);
    EXPECT_EQ(low->localScale(), vec3(1.0f));

    auto* wheel = t->getComponentInChildren<VolanteTrucksRotate>();
    ASSERT_NE(wheel, nullptr);
    auto* vehicle = t->getComponent<VehicleController>();
    engine.stepSeconds(0.5);
    EXPECT_EQ(wheel->transform().localRotation(), quat(1, 0, 0, 0)) << "straight wheels: straight wheel";
    vehicle->setInputs({.steering = 0.3f});
    // Two seconds give the wheel time to turn all the way; it doesn't jump there.
    engine.stepSeconds(2.0);
    EXPECT_GT(wheel->newPos, 0.0f);
    EXPECT_NEAR(math::toEuler(wheel->transform().localRotation()).y, 90.0f, 2.0f) << "full lock, whatever the angle";
    vehicle->setInputs({.steering = -0.3f});
    engine.stepSeconds(2.0);
    // The angle comes back in the range 0 to 360, so a quarter turn to the other side reads as 270
    // and not -90.
    EXPECT_NEAR(math::toEuler(wheel->transform().localRotation()).y, 270.0f, 2.0f);
}

TEST_F(TruckControls, HudWheelPictureFollowsTheKnob) {
    GameObject* knob = engine.world().createObject("Knob");
    auto* stick = knob->addComponent<Joystick>();
    auto* picture = engine.world().createObject("Wheel")->addComponent<SteeringWheelRotate>();
    engine.stepFrames(1);
    ASSERT_EQ(picture->joystick.get(), stick);
    stick->newPos = {50, 0, 0};
    engine.stepFrames(1);
    // A knob offset of 50 turns the picture by -37.5 degrees, or -0.75 degrees a unit. The angle
    // is compared as a difference from zero because the same rotation may come back as 322.5.
    EXPECT_NEAR(math::deltaAngle(0.0f, math::toEuler(picture->transform().localRotation()).z), -37.5f, 0.01f);
}
