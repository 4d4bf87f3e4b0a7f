/*
 * Checks the GPS panel and the speedometer on two levels. The first tests call the formatting and
 * needle functions directly with plain numbers. The others put a real truck on a straight road,
 * force its speed, and read the texts and the limit warning that the components produce over the
 * following frames. The fixture wires truck, route and labels together by hand, and `roll` is the
 * way the tests make time pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../driving/DriverControlsFixture.h"
#include "shared/UIBuild.h"
#include "controls/hud/GPSInfos.h"
#include "controls/hud/GPSReadouts.h"
#include "controls/hud/SpeedometerController.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

// Distance is cut down to whole kilometres while time is rounded: 12.9 km at 60 km/h reads 12 Km
// but 13 min. Zero or negative distance reads as 0, and a speed too low to divide by gives a dash
// instead of a time.
TEST(GpsReadouts, TextsOfTheGpsPanel) {
    struct Case { float km; float kmh; const char* distance; const char* time; const char* speed; };
    const Case cases[] = {
        {0.42f, 60.0f, "0.4 Km", "0 min", "60 Km/h"},
        {12.9f, 60.0f, "12 Km", "13 min", "60 Km/h"},
        {30.0f, 60.0f, "30 Km", "30 min", "60 Km/h"},
        {90.0f, 60.0f, "90 Km", "2 h", "60 Km/h"},     // 90 min, and 1.5 h rounds to even
        {150.0f, 60.0f, "150 Km", "2 h", "60 Km/h"},   // 2.5 h rounds to even as well
        {1.0f, 60.0f, "1.0 Km", "1 min", "60 Km/h"},   // one decimal up to and including 1 km
        {5.0f, 1.44f, "5 Km", "3 h", "1 Km/h"},        // 0.4 m/s still gives an estimate (208 min)
        {5.0f, 0.9f, "5 Km", "-", "0"},                // standing: no division, no speed
        {5.0f, -20.0f, "5 Km", "-", "0"},              // reversing reads as standing
        {0.0f, 50.0f, "0", "0 min", "50 Km/h"},
        {-0.1f, 50.0f, "0", "0 min", "50 Km/h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.km << " km at " << c.kmh << " km/h");
        EXPECT_EQ(controls::hud::distanceText(c.km), c.distance);
        EXPECT_EQ(controls::hud::timeText(c.km, c.kmh), c.time);
        EXPECT_EQ(controls::hud::truckSpeedText(c.kmh), c.speed);
    }
}

TEST(GpsReadouts, NeedleAngles) {
    // The third argument is a starting angle added to the result: 10 gives 10.357 at rest. At full
    // revs the needle has turned 330 degrees the negative way.
    EXPECT_NEAR(controls::hud::tachometerNeedleDegrees(0.0f, 2800.0f, 10.0f), 10.0f + 0.357f, 0.001f);
    EXPECT_NEAR(controls::hud::tachometerNeedleDegrees(2800.0f, 2800.0f, 0.0f), 0.357f - 330.0f, 0.001f);
    // The speedometer runs from the given angle at rest down to 0 at its top speed.
    EXPECT_FLOAT_EQ(controls::hud::speedometerNeedleDegrees(0.0f, 140.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(controls::hud::speedometerNeedleDegrees(140.0f, 140.0f, 180.0f), 0.0f);
}

namespace {

// The GPS panel and speedometer on a real truck rolling down a straight road, with a one-point route
// whose limit the test sets.
struct Instruments : DriverControlsFixture {
    GameObject* rig = nullptr;
    Rigidbody* body = nullptr;
    GPSInfos* gps = nullptr;
    SpeedometerController* speedometer = nullptr;
    navigation::PathFinder* finder = nullptr;
    GameObject* warning = nullptr;

    void SetUp() override {
        road();
        rig = truck("peperbelt386");
        ASSERT_NE(rig, nullptr);
        body = rig->getComponent<Rigidbody>();
        World& w = engine.world();
        finder = w.createObject("PathFinder")->addComponent<navigation::PathFinder>();
        // A single point is enough for the panel to have a limit to show; tests change it through
        // `waypointSpeed`.
        finder->correctedPath.push_back(navigation::PathPoint(0, 50.0f, vec3(0, 0, 500)));
        // Chosen with a fraction so that the panel's distance shows the cut to whole kilometres,
        // 12 Km.
        finder->guidance()._TotalDistance = 12.9f;
        GameObject* canvas = shared::uibuild::canvas("HUDS");
        GameObject* panel = &shared::uibuild::rect(canvas, "GPSInfos", {0.5f, 0.5f}, {0, 0}, {400, 60})->gameObject();
        gps = panel->addComponent<GPSInfos>();
        gps->truckSpeedTxt = shared::uibuild::label(panel, "TruckSpeed", "", 20, {0.5f, 0.5f}, {0, 0}, {100, 30});
        gps->distanceTxt = shared::uibuild::label(panel, "Distance", "", 20, {0.5f, 0.5f}, {0, 0}, {100, 30});
        gps->timeTxt = shared::uibuild::label(panel, "Time", "", 20, {0.5f, 0.5f}, {0, 0}, {100, 30});
        gps->speed = shared::uibuild::label(panel, "Limit", "", 20, {0.5f, 0.5f}, {0, 0}, {100, 30});
        warning = &shared::uibuild::label(panel, "OverLimit", "SLOW DOWN", 20, {0.5f, 0.5f}, {0, 0}, {100, 30})->gameObject();
        // Starts hidden, so a visible warning later can only come from a change made during the
        // test.
        warning->setActive(false);
        gps->overLimit = warning;
        gps->vehicleController = rig->getComponent<VehicleController>();
        gps->pathFinder = finder;
        speedometer = panel->addComponent<SpeedometerController>();
        speedometer->textSpeed = shared::uibuild::label(panel, "Speed", "", 20, {0.5f, 0.5f}, {0, 0}, {100, 30});
        speedometer->target = rig->getComponent<VehicleController>();
        engine.stepFrames(30);  // settle on the wheels
    }
    // Rolls the rig, trailer too, at `kmh` along the truck's forward axis for `seconds`.
    void roll(float kmh, float seconds) {
        // Rounded rather than cut, so that 1/60 s is one frame even if the product falls just
        // short of 1. A call with 0.07 s gives 4.2 and so runs 4 frames.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        Rigidbody* trailer = nullptr;
        if (auto* joint = rig->getComponent<BallJoint>()) trailer = joint->connectedBody();
        for (int i = 0; i < frames; ++i) {
            // Metres per second, so 36 km/h becomes 10. The velocity is written again before every
            // frame, because the simulation would otherwise change it, and the direction follows
            // the truck as it turns.
            const vec3 v = rig->transform().forward() * (kmh / 3.6f);
            body->setVelocity(v);
            // The trailer gets the same velocity, so that the joint does not drag on the truck.
            if (trailer) trailer->setVelocity(v);
            engine.stepFrames(1);
        }
    }
    std::string text(const Ref<Text>& t) { return t.get()->text(); }
};

}  // namespace

TEST_F(Instruments, LimitWarningBlinksOnlyAboveTheLimitAndClearsAtOnce) {
    finder->correctedPath.front().waypointSpeed = 50.0f;
    // The panel compares and shows whole kilometres per hour, so 50.4 counts as 50 and is not over
    // a limit of 50.
    roll(50.4f, 1.2f);  // 50 km/h whole: equal to the limit
    EXPECT_EQ(text(gps->truckSpeedTxt), "50 Km/h");
    EXPECT_EQ(text(gps->speed), "50");
    EXPECT_FALSE(gps->blickOverLimitSpeed) << "equal is not over";
    EXPECT_EQ(text(gps->distanceTxt), "12 Km");

    roll(60.5f, 1.2f);
    EXPECT_TRUE(gps->blickOverLimitSpeed);
    int toggles = 0;
    bool last = warning->activeSelf();
    for (int i = 0; i < 120; ++i) {
        // One frame per call, so no change of the warning is missed; 120 of them make 2 s.
        roll(60.5f, 1.0f / 60.0f);
        if (warning->activeSelf() != last) ++toggles;
        last = warning->activeSelf();
    }
    // Two changes a second give about 4 in 2 s, and the range allows one more or less, depending
    // on where in the blink the count starts.
    EXPECT_GE(toggles, 3) << "blinks twice a second";
    EXPECT_LE(toggles, 5);

    // Back under the limit: gone at the next refresh, not at the next blink.
    while (!warning->activeSelf()) roll(60.5f, 1.0f / 60.0f);
    // The loop above waits until the warning is visible, so this sees it being hidden. Four frames
    // are far shorter than the half second between blinks, so a blink alone would seldom explain
    // it.
    roll(40.0f, 0.07f);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FALSE(gps->blickOverLimitSpeed);
}

// The two displays treat reverse differently: the speedometer's text freezes at its last forward
// value although its measured speed goes negative, while the GPS panel shows zero and gives no
// time.
TEST_F(Instruments, SpeedometerHoldsItsReadingWhileReversing) {
    roll(36.0f, 0.5f);
    EXPECT_EQ(text(speedometer->textSpeed), "36");
    roll(-10.0f, 0.5f);
    EXPECT_LT(speedometer->currentSpeed, 0.0f);
    EXPECT_EQ(text(speedometer->textSpeed), "36") << "the dial keeps the last forward reading";
    EXPECT_EQ(text(gps->truckSpeedTxt), "0") << "the GPS panel reads zero";
    EXPECT_EQ(text(gps->timeTxt), "-");
}
