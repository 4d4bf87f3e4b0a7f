#include <gtest/gtest.h>

#include "game/WholeGame.h"
#include "shared/RunSummary.h"
#include "traffic/TrafficStats.h"

// The README's short mission (montsubishitow, MUNICH -> SALZBURGH) at the top quality, from 300 m
// before its end: its last streets and the lot, where cars drive round past the bay, are driven
// through traffic and the truck parks without touching a car.
TEST(AutopilotTrafficE2E, ShortMissionParksThroughTheLotInTraffic) {
    WholeGame g("short-traffic");
    ASSERT_TRUE(g.start(5));
    traffic::resetStats();
    ASSERT_TRUE(g.playDefaultMission("montsubishitow", "MUNICH"));
    autopilot::enableAutopilot(g.engine());
    ASSERT_TRUE(g.jumpAlongRoute(300.0f));
    EXPECT_TRUE(g.driveUntilEndPanel(80.0f)) << "parked within 80 s of the jump";

    const nlohmann::json summary = shared::RunSummary::collect(g.engine(), 0);
    EXPECT_GT(summary.value("traffic_spawned", 0), 0);
    EXPECT_EQ(summary.value("traffic_contacts", -1), 0) << "no car touched";
    EXPECT_TRUE(summary.value("completed", false));
}
