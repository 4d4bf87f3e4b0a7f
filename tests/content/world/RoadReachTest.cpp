#include <vector>

#include "WorldContentFixture.h"
#include "content/world/RoadPlan.h"

using namespace content::world;

// The reach index answers exactly as the plain distance does, on and around every tile's roads:
// city plots are placed by it, and a city must come out the same.
TEST_F(WorldContentFixture, RoadReachAgreesWithTheDistanceToTheRoad) {
    const float reaches[] = {-1.0f, 0.0f, 4.25f, 12.0f};
    int near = 0, far = 0;
    for (const TileLayout& t : data().tiles) {
        const RoadPlan plan = planFor(t);
        const RoadReach reach(plan);
        for (float x = -160.0f; x <= 160.0f; x += 11.5f)
            for (float z = -160.0f; z <= 160.0f; z += 11.5f)
                for (float r : reaches) {
                    const glm::vec2 p(x, z);
                    const bool expected = plan.distanceToRoad(p) < r;
                    ASSERT_EQ(reach.within(p, r), expected) << t.name << " at " << x << ", " << z << " within " << r;
                    (expected ? near : far) += 1;
                }
    }
    EXPECT_GT(near, 100);
    EXPECT_GT(far, 100);
}
