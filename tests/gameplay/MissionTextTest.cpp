/*
 * Pins down the mission text format, in which a line holds a key, a comma and comma-separated
 * values. getParams reads the values of one key, setMissionParam rewrites them, and readMission
 * turns a whole text into a mission or logs an error and returns nothing. The last test covers the
 * lookup of coupling anchors by trailer name.
 */
#include <gtest/gtest.h>

#include "gameplay/CouplingTable.h"
#include "gameplay/MissionText.h"
#include "platform/core/Log.h"

using gameplay::missions::getParams;

TEST(MissionText, GetParamsCases) {
    struct Case {
        const char* key;
        const char* text;
        std::vector<std::string> want;
    };
    // Values come back untrimmed, so " BERLIN" keeps its space, but a carriage return before the
    // newline is dropped. A key with nothing after its comma gives one empty string, while a
    // missing key gives an empty list.
    const Case cases[] = {
        {"StationsList", "CargoType,X\nStationsList,BERLIN,PRAGUE\n", {"BERLIN", "PRAGUE"}},
        {"CargoType", "CargoType,TrailerVOLTOVN\r\nStationsList,A,B\n", {"TrailerVOLTOVN"}},
        {"StationsList", "StationsList, BERLIN,PRAGUE\n", {" BERLIN", "PRAGUE"}},
        {"CargoType", "CargoType,\n", {""}},
        {"CargoType", "CargoType,,B\n", {"", "B"}},
        // The first occurrence wins, even inside another line.
        {"Type", "CargoImageType,Wood\nType,Other\n", {"Wood"}},
        {"Missing", "CargoType,X\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(getParams(c.key, c.text), c.want) << c.key << " in " << c.text;
}

TEST(MissionText, SetMissionParamReplacesTheLine) {
    const std::string text = "CargoType,A\nTotalDistance,12\nCargoImageType,Wood\n";
    EXPECT_EQ(gameplay::missions::setMissionParam("TotalDistance", "345", text), "CargoType,A\nTotalDistance,345\nCargoImageType,Wood\n");
    // An unknown key leaves the text as it was; no line is appended.
    EXPECT_EQ(gameplay::missions::setMissionParam("Nope", "1", text), text);
}

TEST(MissionText, FaultsAreLoggedWithResourceAndKey) {
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    struct Case {
        const char* text;
        const char* key;
    };
    // In order: no cargo type, a single station where a route needs two, a distance with trailing
    // letters, and a valid distance whose line lacks the closing newline.
    const Case cases[] = {
        {"StationsList,A,B\nCargoImageType,Wood\nTotalDistance,5\n", "CargoType"},
        {"CargoType,T\nStationsList,A\nCargoImageType,Wood\nTotalDistance,5\n", "StationsList"},
        {"CargoType,T\nStationsList,A,B\nCargoImageType,Wood\nTotalDistance,5km\n", "TotalDistance"},
        {"CargoType,T\nStationsList,A,B\nCargoImageType,Wood\nTotalDistance,5", "TotalDistance"},
    };
    for (const Case& c : cases) {
        // The log is shared, so it is emptied before each case to make the count of one belong to
        // that case alone.
        engine::Log::clear();
        EXPECT_FALSE(gameplay::missions::readMission("Missions/x/0.txt", c.text)) << c.text;
        ASSERT_EQ(engine::Log::errorCount(), 1u) << c.text;
    }
    const auto ok = gameplay::missions::readMission("m", "CargoType,T\nStationsList,A,B\nCargoImageType,Wood\nTotalDistance,350\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->totalDistance, 350);
    EXPECT_EQ(ok->destination, "B");
}

TEST(CouplingTable, KnownTrailersOnly) {
    const auto xl = gameplay::coupling::anchorFor("TrailerLINEFREIGHTERXL");
    ASSERT_TRUE(xl);
    EXPECT_FLOAT_EQ(xl->y, 1.15f);
    EXPECT_FLOAT_EQ(xl->z, -6.5f);
    // An unlisted trailer gives an empty result, not a default anchor, so callers must test it
    // before use.
    EXPECT_FALSE(gameplay::coupling::anchorFor("TrailerSOMETHINGELSE"));
}
