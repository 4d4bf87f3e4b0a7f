/*
 * Runs the fuel gauge through simulated time and checks the bar, the fuel fraction and the locks
 * that an empty tank puts on pedals and handbrake. Consumption, driving state and locks are static
 * flags shared by the gauge, the input reader and the tests, so a test sets them before it steps
 * time. A full bar is 210 wide and lasts 360 seconds of consumption, from which the expected
 * widths follow.
 */
#include "../driving/DriverControlsFixture.h"
#include "controls/VehicleStandardInput.h"
#include "truck/TruckDiesel.h"

using namespace engine;

namespace {

struct Fuel : DriverControlsFixture {
    DieselControl* gauge = nullptr;
    VehicleStandardInput* reader = nullptr;
    Fuel() {
        gauge = engine.world().createObject("FuelBar")->addComponent<DieselControl>();
        reader = engine.world().createObject("Truck")->addComponent<VehicleStandardInput>();
        GameController::inGame = true;
    }
};

}  // namespace

TEST_F(Fuel, GarageShowsAlmostFullAndThrottleEmptiesInSixMinutes) {
    GameController::inGame = false;
    engine.stepFrames(2);
    // In the garage the bar stands at 99 percent of its full width: 0.99 * 210 = 207.9.
    EXPECT_FLOAT_EQ(gauge->barWidth(), 207.9f);
    GameController::inGame = true;
    engine.stepFrames(1);  // the drive starts on a full tank even when nobody called DieselController
    DieselControl::canLostDiesel = true;
    engine.stepSeconds(180.0);
    EXPECT_NEAR(gauge->barWidth(), 105.0f, 0.5f);
    EXPECT_NEAR(gauge->fuel(), 0.5f, 0.003f);
    DieselControl::canLostDiesel = false;  // coasting: the bar holds
    engine.stepSeconds(5.0);
    EXPECT_NEAR(gauge->barWidth(), 105.0f, 0.5f);
    DieselControl::canLostDiesel = true;
    // Together with the first 180 seconds this makes 361, one second past empty, so rounding in
    // the summed frame times can't leave a sliver of fuel.
    engine.stepSeconds(181.0);
    EXPECT_FLOAT_EQ(gauge->barWidth(), 0.0f);
}

// Empty: the offer comes once, the pedals block and the handbrake latches; the fill restarts
// consumption from a full tank.
TEST_F(Fuel, EmptyTankOffersRefuelOnceAndTheFillRestartsFromFull) {
    gauge->DieselController();
    // This leaves the tank almost empty, so one second of consumption runs it dry without stepping
    // through six minutes.
    gauge->elapsedTime = 7.99f;
    DieselControl::canLostDiesel = true;
    engine.stepSeconds(1.0);
    EXPECT_FALSE(DieselControl::canAccelerate);
    EXPECT_FLOAT_EQ(gauge->diesel, gauge->maxWidth) << "the check fires once per empty tank";
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 1.0f);
    EXPECT_TRUE(ToggleHandBrake::isOnHandBrake);
    EXPECT_FALSE(gauge->takeOutOfFuel());
    // The panel's button: fill, then the controller lets the pedals go again.
    engine.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(gauge->barWidth(), 0.0f) << "the bar holds while the panel waits";
    // Consumption is off during the fill, so the bar and elapsedTime can be compared with exact
    // values.
    DieselControl::canLostDiesel = false;
    gauge->StartFillTank();
    engine.stepFrames(3);
    EXPECT_FLOAT_EQ(gauge->barWidth(), 210.0f);
    EXPECT_FALSE(gauge->isOnFillTank);
    EXPECT_FLOAT_EQ(gauge->elapsedTime, 0.0f);
    EXPECT_TRUE(DieselControl::canAccelerate);
    DieselControl::canLostDiesel = true;
    // 36 of 360 seconds use a tenth of the tank.
    engine.stepSeconds(36.0);
    EXPECT_NEAR(gauge->fuel(), 0.9f, 0.003f);
}

TEST_F(Fuel, StationsOfferTheRefuelPanelAtMostEvery50Seconds) {
    GameObject* truck = &reader->gameObject();
    auto* diesel = truck->addComponent<TruckDiesel>();
    GameObject* station = engine.world().createObject("Station");
    station->setTag("Fuel");
    auto* volume = station->addComponent<BoxCollider>();
    GameObject* other = engine.world().createObject("Parking");
    auto* parking = other->addComponent<BoxCollider>();
    struct Step { double at; Collider* volume; bool offered; };
    // The visit at 30 comes 29 seconds after the offer and is refused; the one at 52 comes 51
    // seconds after it. The refused visit must not restart the wait, or 52 would be refused as
    // well.
    const Step steps[] = {{0.0, parking, false}, {1.0, volume, true}, {30.0, volume, false}, {52.0, volume, true}};
    double now = 0.0;
    for (const Step& s : steps) {
        engine.stepSeconds(s.at - now);
        now = s.at;
        // An offer shows as canAccelerate turning false, so the traces of the previous one are
        // wiped before each visit.
        DieselControl::canAccelerate = true;
        reader->handbrakeInput = 0.0f;
        ToggleHandBrake::isOnHandBrake = false;
        diesel->onTriggerEnter(*s.volume);
        EXPECT_EQ(!DieselControl::canAccelerate, s.offered) << "at " << s.at;
    }
}
