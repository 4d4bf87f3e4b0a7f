/*
 * Plays one whole drive through the real game, once as a desktop build and once as a phone build.
 * It picks a truck in the menu, drives along the route, reads the instruments, leaves the road to
 * force a reset, then empties and refills the tank. The stages share one running game and build on
 * each other: the reset needs the waypoints passed while driving, and the fuel stage uses the
 * truck that the reset brought back. Time is counted in game seconds, so the outcome does not hang
 * on the speed of the machine.
 */
#include <cmath>

#include "game/WholeGame.h"
#include "controls/ArrowMovement.h"
#include "controls/camera/VehicleCameraController.h"
#include "platform/ui/Text.h"
#include "controls/AxisButtonsControler.h"
#include "controls/HoldButton.h"
#include "controls/TruckReset.h"
#include "controls/VehicleStandardInput.h"
#include "gameplay/GameController.h"
#include "gameplay/VXGameManager.h"
#include "shared/RunSummary.h"
#include "navigation/PathFinder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXBuildConfig.h"
#include "truck/DieselControl.h"
#include "truck/ToggleHandBrake.h"

using namespace engine;

namespace {

constexpr const char* kHud = "/HUDS/Huds/GameHUD";

// Switches the build target for one scope. The destructor puts the old one back even when a failed
// ASSERT leaves the test early.
struct Target {
    VXPlatformTarget saved = VXBuildConfig::BUILD_PLATFORM;
    explicit Target(bool mobile) {
        VXBuildConfig::BUILD_PLATFORM = mobile ? VXPlatformTarget::Android_GooglePlay : VXPlatformTarget::Linux_Desktop;
    }
    ~Target() { VXBuildConfig::BUILD_PLATFORM = saved; }
};

// The player's hands: throttle held through the target's own control, steering toward the route
// point a little ahead through the target's own steering (gamepad stick on desktop, arrow buttons
// on the phone).
struct Driver {
    WholeGame& g;
    bool mobile;
    GameObject* truck;
    // Stays null when the scene has no such object; steerFrame() then does not steer on the phone,
    // while throttle() reports a missing accelerator.
    ArrowMovement* arrows = nullptr;
    HoldButton* accelerator = nullptr;

    Driver(WholeGame& game, bool onMobile, GameObject* t) : g(game), mobile(onMobile), truck(t) {
        World& w = g.engine().world();
        arrows = w.findObjectOfType<ArrowMovement>(true);
        if (GameObject* a = w.find(std::string(kHud) + "/Pedals/Accelerator")) accelerator = a->getComponent<HoldButton>();
        InputSystem::current()->input().setGamepadConnected(0, true);
    }
    Input& in() { return InputSystem::current()->input(); }
    // The throttle stays held until it is called with false. A failed ASSERT in here leaves this
    // function, not the test that called it.
    void throttle(bool on) {
        if (mobile) {
            ASSERT_NE(accelerator, nullptr);
            PointerEventData e;
            if (on) accelerator->onPointerDown(e); else accelerator->onPointerUp(e);
        } else if (on) {
            in().pressKey(Key::UpArrow);
        } else {
            in().releaseKey(Key::UpArrow);
        }
    }
    // Returns the steering wanted, from -1 for full left to 1 for full right, or 0 when there is
    // no route to follow.
    float steerTowardsRoute() {
        const auto* finder = g.menu()->pathFinder.get();
        if (!finder || finder->correctedPath.empty()) return 0.0f;
        const vec3 p = truck->transform().position();
        // Takes the first route point more than 18 units away. If all of them are closer, the loop
        // ends with the last one, so the truck still aims at the end of the route.
        vec3 aim = VXGameManager::toScene(finder->correctedPath.front().position);
        for (const auto& pt : finder->correctedPath) {
            aim = VXGameManager::toScene(pt.position);
            if (glm::length(aim - p) > 18.0f) break;
        }
        // Turned into the truck's own frame, x is the distance to the right and z the distance
        // ahead.
        const vec3 local = glm::inverse(truck->transform().rotation()) * (aim - p);
        // The factor of 2.5 gives full lock from 0.4 radians, about 23 degrees. A point 2 to the
        // right and 18 ahead is 0.11 radians off and gives about 0.28.
        return std::clamp(std::atan2(local.x, local.z) * 2.5f, -1.0f, 1.0f);
    }
    void steerFrame() {
        const float s = steerTowardsRoute();
        if (mobile) {
            if (!arrows) return;
            // The buttons take no amount, so the value is cut into three. With 0.28 the right
            // button is used; with 0.1 the truck is close enough to its line and ButtonUp is
            // called.
            if (s > 0.15f) arrows->ButtonRight();
            else if (s < -0.15f) arrows->ButtonLeft();
            else arrows->ButtonUp();
        } else {
            // Small values are sent as 0 so that the stick does not twitch around the straight
            // line.
            in().setGamepadAxis(0, GamepadAxis::LeftX, std::abs(s) < 0.2f ? 0.0f : s);
        }
    }
    // By game time: the mobile target runs at 30 frames a second.
    void drive(float seconds) {
        // The small amount taken off keeps rounding in the summed frame times from adding one more
        // frame at the end.
        const double end = g.engine().time().time + seconds - 1e-4;
        while (g.engine().time().time < end) {
            // Steers before the frame is stepped, so that the frame already uses the new input.
            steerFrame();
            g.game->stepFrame();
        }
    }
    // Steps the game without touching the controls, so whatever drive() or throttle() set last
    // stays in force.
    void wait(float seconds) {
        const double end = g.engine().time().time + seconds - 1e-4;
        while (g.engine().time().time < end) g.game->stepFrame();
    }
};

struct DrivingE2E : ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(DrivingE2E, PlayDriveResetAndRunOutOfFuel) {
    const bool mobile = GetParam();
    // Has to come before the game is built, so that the game starts up on the chosen target; being
    // declared first, it is also restored after the game is gone.
    Target target(mobile);
    WholeGame g(mobile ? "drive-mobile" : "drive-desktop");
    ASSERT_TRUE(g.game->start());
    g.seconds(2.0f);
    MenuController* menu = g.menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(g.press(WholeGame::truckPath("peperbelt386")));
    g.seconds(2.0f);
    ASSERT_EQ(menu->currentTruckName, "peperbelt386");
    ASSERT_NE(menu->currentTrailer.get(), nullptr) << "a truck with a trailer";
    ASSERT_TRUE(g.press(WholeGame::kPlay));
    GameObject* truck = menu->currentTruck.get();
    ASSERT_NE(truck, nullptr);
    auto* body = truck->getComponent<Rigidbody>();
    // The drive has begun once the game reports it and physics has hold of the truck. The limit of
    // 300 frames keeps a start that fails from hanging the test.
    for (int i = 0; i < 300 && !(GameController::inGame && !body->isKinematic()); ++i) g.game->stepFrame();
    ASSERT_TRUE(GameController::inGame);
    g.seconds(1.0f);

    auto* reader = truck->getComponent<VehicleStandardInput>();
    ASSERT_TRUE(reader && reader->enabled());
    EXPECT_EQ(reader->isMobile, mobile);
    auto* gauge = g.engine().world().findObjectOfType<DieselControl>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->fuel(), 1.0f) << "the drive starts on a full tank";
    const vec3 start = truck->transform().position();
    Driver driver(g, mobile, truck);

    // 20 s of throttle.
    driver.throttle(true);
    driver.drive(20.0f);
    // Read before the throttle is let go, so that it stands for exactly the 20 s driven.
    const float fuelAfter = gauge->fuel();
    const vec3 p = truck->transform().position();
    driver.throttle(false);
    EXPECT_GT(glm::length(p - start), 100.0f);
    EXPECT_TRUE(g.roadBelow(p, 2.0f)) << "on the road at " << p.x << " " << p.z;
    // An up.y of 0.95 allows a lean of about 18 degrees, enough for slopes but not for a truck on
    // its side.
    EXPECT_GT(truck->transform().up().y, 0.95f);
    auto* joint = truck->getComponent<BallJoint>();
    ASSERT_TRUE(joint && joint->connectedBody());
    EXPECT_LT(joint->separation(), 0.05f);
    // A full tank lasts 360 s of throttle, so 20 s take about 0.056 of it. The 2 percent allowed
    // equals 0.4 s of throttle.
    const float expectedDrop = 20.0f / 360.0f;
    EXPECT_NEAR(1.0f - fuelAfter, expectedDrop, expectedDrop * 0.02f);

    // The run's exit line.
    const auto line = shared::RunSummary::collect(g.engine(), 0);
    EXPECT_EQ(line["truck"], "peperbelt386");
    EXPECT_EQ(line["mission"], "peperbelt386/" + std::to_string(menu->currentMission));
    EXPECT_GT(line["speed_kmh"].get<double>(), 10.0);
    EXPECT_EQ(line["position"].size(), 3u);
    EXPECT_NEAR(line["fuel"].get<double>(), fuelAfter, 0.001);
    EXPECT_GE(line["speed_limit_kmh"].get<double>(), 20.0);
    EXPECT_GT(line["route_km_left"].get<double>(), 0.0);
    EXPECT_TRUE(line["overspeed"].is_boolean());

    // What the player reads while driving: the dial and the GPS panel follow the truck.
    {
        SCOPED_TRACE("instruments");
        driver.throttle(true);
        driver.drive(0.2f);
        // The controller's speed is in metres per second; 3.6 turns it into the km/h that the dial
        // shows.
        const float kmh = truck->getComponent<VehicleController>()->speed() * 3.6f;
        auto textAt = [&](const std::string& path) {
            GameObject* o = g.engine().world().find(std::string(kHud) + path);
            Text* t = o ? o->getComponent<Text>() : nullptr;
            // The marker contains none of the units searched for below, so a missing label fails
            // its check and the message names the path.
            return t ? t->text() : std::string("<missing " + path + ">");
        };
        EXPECT_NEAR(std::stof(textAt("/Instruments/Speedometer/Value")), kmh, 3.0f);
        EXPECT_GT(std::stof(textAt("/Instruments/Tachometer/Value")), 700.0f) << "the engine pulls above idle";
        EXPECT_NE(textAt("/GPSInfos/TruckSpeed").find(" Km/h"), std::string::npos) << textAt("/GPSInfos/TruckSpeed");
        EXPECT_NE(textAt("/GPSInfos/Distance").find(" Km"), std::string::npos) << textAt("/GPSInfos/Distance");
        EXPECT_NE(textAt("/GPSInfos/Time").find(" min"), std::string::npos) << textAt("/GPSInfos/Time");
        EXPECT_GE(std::stoi(textAt("/GPSInfos/SpeedLimitSign/SpeedLimit")), 20);
        driver.throttle(false);

        // HIDE takes the dials away and brings them back; the camera button steps the camera.
        GameObject* dials = g.engine().world().find(std::string(kHud) + "/Instruments");
        ASSERT_NE(dials, nullptr);
        ASSERT_TRUE(g.press(std::string(kHud) + "/ToggleHide"));
        driver.wait(0.1f);
        EXPECT_FALSE(dials->activeSelf());
        ASSERT_TRUE(g.press(std::string(kHud) + "/ToggleHide"));
        driver.wait(0.1f);
        EXPECT_TRUE(dials->activeSelf());
        if (!mobile) {
            // Keys come in the way a player's do: through the frame's input.
            for (bool shown : {false, true}) {
                // Script times are points in game time, not delays. The key goes down 0.05 s from
                // now and up 0.05 s later, both well inside the 0.2 s waited. The dials start out
                // shown, so the first press hides them and the second brings them back.
                const double t = g.engine().time().time + 0.05;
                InputSystem::current()->setScript(InputScript::parse(
                    std::to_string(t) + " key down H\n" + std::to_string(t + 0.05) + " key up H\n", "keys"));
                driver.wait(0.2f);
                EXPECT_EQ(dials->activeSelf(), shown) << "H key";
            }
        }
        auto* camera = g.engine().world().findObjectOfType<VehicleCameraController>();
        ASSERT_NE(camera, nullptr);
        const auto before = camera->mode;
        ASSERT_TRUE(g.press(std::string(kHud) + "/ButtonCamera"));
        driver.wait(0.1f);
        EXPECT_NE(camera->mode, before);
        // Two presses more make three in all, which must lead back to the mode the camera started
        // in.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(g.press(std::string(kHud) + "/ButtonCamera"));
            driver.wait(0.1f);
        }
        EXPECT_EQ(camera->mode, before) << "three presses go round the driving cameras";
    }

    // Off the road for over 4 s: back at the waypoint passed last.
    const int passed = navigation::PathFinder::lastWaypoint;
    ASSERT_GE(passed, 0) << "the route consumed points while driving";
    auto* reset = truck->getComponent<TruckReset>();
    const int resetsBefore = reset->resets;
    const vec3 aside = truck->transform().position() + truck->transform().right() * 40.0f + vec3(0, 2, 0);
    const quat heading = truck->transform().rotation();
    // The trailer is set down 9 units behind the truck, with the same heading, so that the hitch
    // is not stretched by the move.
    const vec3 back = truck->transform().forward() * 9.0f;
    body->setPositionAndRotation(aside, heading);
    // Without this the truck would keep its driving speed and might roll away from the chosen
    // spot.
    body->setVelocity(vec3(0.0f));
    if (Rigidbody* t = joint->connectedBody()) {
        t->setPositionAndRotation(aside - back, heading);
        t->setVelocity(vec3(0.0f));
    }
    // The two waits stand on either side of the 4 s limit: nothing after 3.5 s, exactly one reset
    // after 5 s.
    driver.wait(3.5f);
    EXPECT_EQ(reset->resets, resetsBefore);
    driver.wait(1.5f);
    EXPECT_EQ(reset->resets, resetsBefore + 1);
    driver.wait(1.0f);
    // The truck has to be back under physics by now, or the player could not drive on.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(g.roadBelow(truck->transform().position(), 2.0f)) << "back on the road";
    // The reset does not use curve points. From the point passed last, the loop follows next until
    // it meets one that is not a bezier point, or the end of the chain. If 12 and 13 were curve
    // points and 14 a plain one, passing 12 would mean a reset at 14.
    int at = passed;
    const auto& path = navigation::PathFinder::path;
    while (path[static_cast<std::size_t>(at)].bezier && path[static_cast<std::size_t>(at)].next >= 0) at = path[static_cast<std::size_t>(at)].next;
    const vec3 waypoint = VXGameManager::toScene(path[static_cast<std::size_t>(at)].position);
    EXPECT_EQ(reset->lastResetWaypoint, at) << "at the waypoint passed last";
    EXPECT_LT(glm::length(waypoint - truck->transform().position()), 3.0f)
        << "still there a second later: " << glm::length(waypoint - truck->transform().position());
    EXPECT_LT(joint->separation(), 0.05f) << "the trailer came along, hitched";

    // Empty tank: the refuel panel once, the handbrake latched, the pedals blocked.
    GameController* gc = g.engine().world().findObjectOfType<GameController>();
    GameObject* panel = gc->menuReFuel.get();
    ASSERT_NE(panel, nullptr);
    // Leaves 0.05 s of fuel, so the throttle empties the tank almost at once instead of after
    // minutes.
    gauge->elapsedTime = gauge->fuelDuration - 0.05f;
    driver.throttle(true);
    int shown = 0;
    bool wasShown = false;
    const double until = g.engine().time().time + 4.0;
    while (g.engine().time().time < until) {
        g.game->stepFrame();
        // Counts the changes from hidden to shown, not the frames it is visible, so a panel that
        // closed and opened again would give 2.
        if (panel->activeSelf() && !wasShown) ++shown;
        wasShown = panel->activeSelf();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 1.0f);
    // Checked on the vehicle as well as on the reader, to show that the latched value is passed
    // on.
    EXPECT_FLOAT_EQ(truck->getComponent<VehicleController>()->inputs().handbrake, 1.0f);
    EXPECT_FALSE(DieselControl::canAccelerate);
    if (mobile) {
        // The pedal was already down when the tank ran dry, so it is let go and pressed anew to
        // show that a fresh press is refused too.
        driver.throttle(false);
        driver.throttle(true);
        EXPECT_EQ(AxisButtonsControler::numberDirection, 0) << "pedals blocked";
    }
    driver.throttle(false);
    EXPECT_TRUE(g.press("/HUDS/Huds/MenuReFuel/Window/ButtonRefuelNow"));
    driver.wait(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    // The margin of 0.002 is worth about 0.7 s of throttle.
    EXPECT_NEAR(gauge->fuel(), 1.0f, 0.002f) << "filled (the let-go key still burns a little)";
    EXPECT_TRUE(DieselControl::canAccelerate);
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 0.0f) << "the panel's close released the handbrake";
    // The refilled tank burns again: 3 s of throttle take 3/360 of it.
    driver.throttle(true);
    driver.drive(3.0f);
    driver.throttle(false);
    EXPECT_NEAR(1.0f - gauge->fuel(), 3.0f / 360.0f, 0.002f) << "consumption restarts from a full tank";
    EXPECT_FALSE(panel->activeSelf());
    // Covers the whole run: an error logged at any stage fails the test here.
    EXPECT_EQ(Log::errorCount(), 0u);
}

// The parameter says whether the target is mobile. The name function makes the two runs show up as
// Desktop and Mobile instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Targets, DrivingE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Mobile") : std::string("Desktop"); });
