/*
 * Feeds malformed JSON text to the world data readers and checks that each failure is logged with
 * the file and the key at fault. One table drives the test: every row names a reader, its input
 * and two strings that the log must contain afterwards. The log is shared state, so it is cleared
 * before each row and once more at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/world/WorldData.h"
#include "platform/core/Log.h"

using namespace content::world;

TEST(WorldDataReaders, BadFilesAreErrorsNamingFileAndKey) {
    using Reader = std::function<void(WorldData&, std::string_view)>;
    // Both `file` and `key` are matched as substrings of the log, so a row can ask for a key, a
    // phrase or the offending number.
    struct Case { Reader read; const char* text; const char* file; const char* key; };
    const char* lotWithoutBox =
        R"({"templates": [{"name": "Lot1", "centreLines": [], "lotVolume": {"position": [0,0,0], "size": [1,1,1]}}]})";
    // 1e39 is a valid JSON number and fits a double, but it is beyond the largest float, about
    // 3.4e38.
    const char* lotWithBadBox = R"({"templates": [{"name": "Lot1", "centreLines": [],
        "lotVolume": {"position": [0,0,0], "size": [1,1,1]}, "parkingBox": {"position": [0,0,0], "size": [1,1e39,1]}}]})";
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would then agree with the empty list.
    // The 1 x 2 grid needs two cells and gets one.
    const Case cases[] = {
        {readTemplates, lotWithoutBox, "world/templates.json", "'parkingBox' is missing"},
        {readTemplates, lotWithBadBox, "world/templates.json", "'parkingBox'"},
        {readCells, R"({"qtdeI": 65536, "qtdeJ": 65536, "lst": []})", "world/cells.json", "'qtdeI'"},
        {readCells, R"({"qtdeI": 2, "qtdeJ": -4, "lst": []})", "world/cells.json", "'qtdeJ'"},
        {readCells, R"({"qtdeI": 1, "qtdeJ": 2, "lst": [{}]})", "world/cells.json", "'lst'"},
        {readCells, R"([1])", "world/cells.json", "not an object"},
        {readCells, R"({"qtdeI": 1, "qtdeJ": 1, "lst": [{"i": 1e300, "position": [0,0,0], "eulerAngles": [0,0,0]}]})",
         "world/cells.json", "'i'"},
        {readTemplates, R"({"templates": [{"name": "T", "centreLines": [{"points": [], "lanes": 1e300}]}]})",
         "world/templates.json", "'lanes'"},
        {readTemplates, R"({"templates": [{"name": "T", "roadWidth": 1e39, "centreLines": []}]})", "world/templates.json",
         "'roadWidth'"},
        {readPlaces, R"({"cities": [{"prefabName": "C", "cityPosition": [0, 1e300, 0], "volumeSize": [1,1,1]}]})",
         "world/places.json", "1e+300"},
    };
    // Keeps the expected errors out of the test output; the checks below read the stored entries
    // instead.
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    for (const Case& c : cases) {
        engine::Log::clear();
        WorldData d;
        c.read(d, c.text);
        EXPECT_TRUE(engine::Log::contains(c.file)) << c.text;
        EXPECT_TRUE(engine::Log::contains(c.key)) << c.text << ": "
                                                  << (engine::Log::entries().empty() ? "" : engine::Log::entries()[0].message);
        // A rejected cells file must not leave a cell behind at the origin.
        EXPECT_EQ(d.cell(0, 0), nullptr) << c.text;
    }
    engine::Log::clear();
}
