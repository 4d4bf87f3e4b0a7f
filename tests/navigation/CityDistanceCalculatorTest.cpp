/*
 * Checks the calculator that measures the distance between each two cities, sorts the results and
 * remembers the closest pair. The measure callback is replaced by a simple function of list
 * positions, so the expected answers can be worked out by hand. The work is spread over frames:
 * CalcLowestDistance starts it and the engine must be stepped until done is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "navigation/CityDistanceCalculator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// Distances from the cities' places in the list: |index a - index b|, ties everywhere.
float byIndex(const std::string& a, const std::string& b) {
    // The differences are signed, so abs makes the distance the same in both directions: places 2
    // and 5 are 3 apart either way.
    const auto& c = CityDistanceCalculator::cities();
    const auto ia = std::find(c.begin(), c.end(), a) - c.begin();
    const auto ib = std::find(c.begin(), c.end(), b) - c.begin();
    return static_cast<float>(std::abs(ia - ib));
}

TEST(CityDistanceCalculator, SortsEachCitysTargetsAndKeepsTheFirstClosestPair) {
    Engine engine;
    engine.world().createScene("Distances", 0);
    auto* calc = engine.world().createObject("Calculator")->addComponent<CityDistanceCalculator>();
    int measured = 0;
    // Counts the calls, which shows below how many routes were measured.
    calc->measure = [&](const std::string& a, const std::string& b) {
        ++measured;
        return byIndex(a, b);
    };
    calc->CalcLowestDistance();
    engine.stepFrames(5);
    EXPECT_FALSE(calc->done);  // one route a frame
    // 110 routes at one a frame fit well within these frames.
    engine.stepFrames(200);
    ASSERT_TRUE(calc->done);
    // 11 cities with 10 targets each: A to B and B to A are measured separately.
    EXPECT_EQ(measured, 110);
    ASSERT_EQ(calc->cityDistances.size(), 11u);
    // Sorted by city name; each city's targets nearest first.
    for (std::size_t i = 1; i < calc->cityDistances.size(); ++i)
        EXPECT_LT(calc->cityDistances[i - 1].city, calc->cityDistances[i].city);
    for (const auto& c : calc->cityDistances) {
        ASSERT_EQ(c.distance.size(), 10u) << c.city;
        for (std::size_t i = 1; i < c.distance.size(); ++i)
            EXPECT_LE(c.distance[i - 1].distance, c.distance[i].distance) << c.city;
    }
    // Every neighbour pair is 1 km apart: the first found, BERLIN - GRAZ, is kept.
    EXPECT_EQ(calc->smallestDistance.city, "BERLIN");
    // The closest pair is kept as a city with a single target.
    ASSERT_EQ(calc->smallestDistance.distance.size(), 1u);
    EXPECT_EQ(calc->smallestDistance.distance[0].target, "GRAZ");
    EXPECT_FLOAT_EQ(calc->smallestDistance.distance[0].distance, 1.0f);
    EXPECT_NE(calc->table().find("closest: BERLIN - GRAZ 1.00 km"), std::string::npos);
}

TEST(CityDistanceCalculator, TargetOrderComparesDistancesOnly) {
    using T = CityDistanceCalculator::TargetDistance;
    struct Case {
        float a, b;
        int expected;
    };
    // The targets are named X and Y throughout, so the 0 for equal distances shows that names do
    // not break a tie.
    for (const Case& c : {Case{1.0f, 2.0f, -1}, Case{2.0f, 2.0f, 0}, Case{3.0f, 2.0f, 1}})
        EXPECT_EQ((T{"X", c.a}.CompareTo(T{"Y", c.b})), c.expected) << c.a << " vs " << c.b;
}

}  // namespace
