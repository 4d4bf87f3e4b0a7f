/*
 * Holds the truck tuning table, the drivetrain and the simulated driving figures to fixed limits.
 * The table tests look trucks up by id, the drivetrain test feeds speeds straight into one
 * Drivetrain without any physics world, and the feel tests pass a tuning to a measuring function
 * and compare the figures it returns. Most feel tests use one reference truck; the last runs the
 * whole table against the limits of each truck's class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/ProvingGround.h"
#include "platform/vehicle/TruckTuning.h"

using namespace engine;

namespace {

// The lookup returns null for an unknown id, so this id must stay in the table or every test that
// uses the reference truck dereferences null.
const TruckTuning& reference() { return *findTruckTuning("peperbelt386"); }

}  // namespace

TEST(TruckTuning, CoversThirteenTrucksAndOnlyTractorsPullTrailers) {
    const std::set<std::string> rigid{"firerescue", "mechurban", "montsubishitow", "noscatpeperbelt"};
    ASSERT_EQ(truckTunings().size(), 13u);
    for (const TruckTuning& t : truckTunings()) {
        // Comparing addresses proves that the lookup returns the table entry itself, and it also
        // fails if two entries share an id.
        EXPECT_EQ(findTruckTuning(t.id), &t);
        EXPECT_EQ(t.hasTrailer(), !rigid.count(std::string(t.id))) << t.id;
        EXPECT_GT(t.mass, 0.0f);
        EXPECT_GT(t.powerKw, 0.0f);
    }
    EXPECT_EQ(findTruckTuning("nosuchtruck"), nullptr);
}

TEST(TruckTuning, AnchorsFollowTheCouplingTable) {
    struct Case { const char* truck; float y, z; };
    const Case cases[] = {{"keewoodw900", 1.3f, -5.8f}, {"peperbelt386", 1.3f, -6.5f}, {"voltovn", 1.3f, -6.5f},
                          {"linefreighterxl", 1.15f, -6.5f}, {"keewoodt680", 1.0f, -6.0f},
                          {"longfastarrace", 1.0f, -7.5f}, {"longfastarcargo", 1.3f, -7.5f}};
    for (const Case& c : cases) {
        const TruckTuning& t = *findTruckTuning(c.truck);
        EXPECT_FLOAT_EQ(t.hitchAnchor.y, c.y) << c.truck;
        EXPECT_FLOAT_EQ(t.hitchAnchor.z, c.z) << c.truck;
        EXPECT_FLOAT_EQ(t.trailer.kingpinHeight, c.y) << c.truck;
    }
}

// The same Drivetrain is used throughout, so its gear carries over from one speed to the next.
// Each speed is held for 50 updates of 0.02 s, one second in all, before the gear is compared; it
// may stay or rise but not drop back while the speed climbs at full throttle.
TEST(Drivetrain, ShiftsUpWithSpeedAndGovernsTopSpeed) {
    Drivetrain d(380.0f, 0.52f);
    float lastGear = 1;
    for (float v = 0.0f; v < 26.0f; v += 0.5f) {
        for (int i = 0; i < 50; ++i) d.update(0.02f, 1.0f, false, v);
        EXPECT_GE(d.gear(), lastGear) << "at " << v << " m/s";
        EXPECT_LE(d.rpm(), Drivetrain::kMaxRpm);
        lastGear = static_cast<float>(d.gear());
    }
    EXPECT_EQ(d.gear(), Drivetrain::kForwardGears);
    EXPECT_GT(d.update(0.02f, 1.0f, false, 20.0f), 0.0f);
    // Above the governed speed the drive force must be exactly zero even at full throttle, whereas
    // at 20 m/s it still pulls.
    EXPECT_EQ(d.update(0.02f, 1.0f, false, Drivetrain::kGovernedSpeed + 1.0f), 0.0f);
    EXPECT_LT(d.update(0.02f, 1.0f, true, 0.0f), 0.0f) << "reverse drives backwards";
    EXPECT_EQ(d.gear(), -1);
}

TEST(VehicleFeel, ReferenceTruckAcceleratesBrakesAndTopsOutLikeAHeavyTruck) {
    const FeelFigures f = measureFeel(reference());
    EXPECT_GE(f.zeroTo80S, 20.0f);
    EXPECT_LE(f.zeroTo80S, 35.0f);
    EXPECT_GE(f.topSpeedKmh, 90.0f);
    EXPECT_LE(f.topSpeedKmh, 100.0f);
    // 80 km/h is 22.2 m/s, so stopping within 60 m takes a mean deceleration of at least 22.2² /
    // (2 * 60), about 4.1 m/s².
    EXPECT_LE(f.brakeFrom80M, 60.0f);
    EXPECT_LT(f.brakeHitchMaxDeg, 5.0f);
}

TEST(VehicleFeel, JunctionTurnKeepsTheTrailerInCheck) {
    const JunctionTurnResult r = junctionTurn(reference());
    EXPECT_GT(r.hitchMaxDeg, 10.0f) << "the trailer must actually swing in the turn";
    EXPECT_LT(r.hitchMaxDeg, 45.0f);
    EXPECT_LT(r.settleDistanceM, 30.0f);
}

TEST(VehicleFeel, TrailerWheelsRollWhereTheyPoint) {
    EXPECT_LT(steadyTurnTrailerSlip(reference()), 0.5f);
}

TEST(VehicleFeel, StandingTruckDoesNotCreep) {
    EXPECT_LT(restDrift(reference(), 60.0f), 0.01f);
}

TEST(VehicleFeel, RoadSeamCostsNoSpeed) {
    // The absolute value makes a gain in speed at the seam fail as well as a loss.
    EXPECT_LT(std::abs(seamSpeedLoss(reference())), 0.02f);
}

TEST(VehicleFeel, EveryTruckMeetsItsClassTargets) {
    for (const TruckTuning& t : truckTunings()) {
        const ClassTargets& c = classTargets(t.truckClass);
        const FeelFigures f = measureFeel(t);
        // Acceleration and top speed are bounded on both sides, so a truck that is too lively for
        // its class fails too; braking distance has only an upper limit.
        EXPECT_GE(f.zeroTo80S, c.zeroTo80MinS) << t.id;
        EXPECT_LE(f.zeroTo80S, c.zeroTo80MaxS) << t.id;
        EXPECT_GE(f.topSpeedKmh, c.topSpeedMinKmh) << t.id;
        EXPECT_LE(f.topSpeedKmh, c.topSpeedMaxKmh) << t.id;
        EXPECT_LE(f.brakeFrom80M, c.brakeFrom80MaxM) << t.id;
    }
}
