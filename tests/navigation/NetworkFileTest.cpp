/*
 * Takes a small network through its JSON file format in both directions and checks that nothing is
 * lost, that bad files are refused with a useful message, and that the two readers agree. Loading
 * tries the event reader first; what that does not take goes to the document reader, which also
 * words the errors. Each test starts from sampleNetwork, a file on disk or a literal text, and
 * often damages or edits it first. A failed read must leave the caller's list as it was, so many
 * tests pass in a list with one waypoint at (5, 5, 5) and look for it afterwards.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "navigation/NetworkBuilder.h"
#include "navigation/NetworkFile.h"
#include "navigation/NetworkStream.h"
#include "navigation/VXBezier.h"
#include "platform/core/Log.h"

namespace navigation {
namespace {

using nlohmann::json;

// Decimals such as 0.1 and 100.7 have no exact float form, so a writer that drops digits is
// caught. The curve ends on waypoint 1 because the network check demands it, and several fields
// are moved off their defaults so that a forgotten key shows up. The bad-data cases address these
// three waypoints by index, so changing the network here means changing those paths too.
std::vector<WaypointListItem> sampleNetwork() {
    std::vector<WaypointListItem> network =
        testing::makeNetwork({{0.1f, 0.2f, 0.3f}, {100.7f, 1.3f, 50.9f}, {-3.3f, 0, 7.7f}}, {{1, 2}, {2}, {}});
    network[0].bezier = true;
    network[0].positionsBezier =
        VXBezier::CalculateCubicBezierPoint(10, network[0].position, {30.1f, 0, 0}, {80.3f, 0, 50}, network[1].position);
    network[0].rotation = {0, 33.3f, 0};
    network[1].lanes = 3;
    network[1].laneDistance = 3.1f;
    network[1].crossing = true;
    network[2].notSpawner = true;
    return network;
}

// Gives each test a folder of its own, named after the test and the gtest seed, so that tests
// running side by side do not overwrite each other's files. The log is emptied because the tests
// search it for messages; turning printing off does not stop it from recording.
class NetworkFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        engine::Log::clear();
        dir_ = std::filesystem::temp_directory_path() /
               ("haulier_network_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        engine::Log::clear();
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(NetworkFileTest, SaveThenLoadGivesTheSameRecordsBitForBit) {
    const std::vector<WaypointListItem> network = sampleNetwork();
    ASSERT_TRUE(saveNetworkFile(file("net.json"), network));
    // Saving goes through a .tmp file next to the target, which must be gone once the save has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(file("net.json.tmp")));
    std::vector<WaypointListItem> loaded;
    ASSERT_TRUE(loadNetworkFile(file("net.json"), loaded));
    ASSERT_EQ(loaded.size(), network.size());
    for (std::size_t i = 0; i < network.size(); ++i) {
        const WaypointListItem& a = network[i];
        const WaypointListItem& b = loaded[i];
        EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0) << i;
        EXPECT_EQ(a.rotation, b.rotation) << i;
        EXPECT_EQ(a.speed, b.speed) << i;
        EXPECT_EQ(std::tie(a.next, a.left, a.right, a.lanes, a.index), std::tie(b.next, b.left, b.right, b.lanes, b.index));
        EXPECT_EQ(a.laneDistance, b.laneDistance) << i;
        EXPECT_EQ(std::tie(a.crossing, a.notSpawner, a.redLight, a.bezier), std::tie(b.crossing, b.notSpawner, b.redLight, b.bezier));
        EXPECT_EQ(a.positionsBezier, b.positionsBezier) << i;
    }
}

TEST_F(NetworkFileTest, OptionalKeysTakeTheirDefaults) {
    // Holds only the keys a waypoint must have. lanes, laneDistance, rotation, the flags and the
    // curve points may be absent.
    const json doc = json::parse(R"({"format":"haulier-road-network","version":1,"waypoints":[
        {"index":0,"speed":30,"position":[1,2,3],"next":-1,"left":-1,"right":-1}]})");
    std::vector<WaypointListItem> out;
    std::string error;
    ASSERT_TRUE(networkFromJson(doc, "mem", out, error)) << error;
    EXPECT_EQ(out[0].lanes, 2);
    EXPECT_EQ(out[0].laneDistance, 2.5f);
    EXPECT_FALSE(out[0].bezier);
    EXPECT_FALSE(out[0].inList);
}

TEST_F(NetworkFileTest, BadDataNamesTheFileIndexAndKeyAndKeepsTheOldList) {
    struct Case {
        const char* edit;  // JSON pointer to replace (or remove when value is null)
        json value;
        const char* expected;
    };
    // The cases fail at different stages: the header, the type or presence of a single key, then
    // the check of the finished network, for instance right 9 among three waypoints or a last
    // curve point that is not on waypoint 1. 1e39 and 1e300 are valid doubles but exceed the
    // largest float, about 3.4e38, so they must be refused instead of becoming infinity.
    const Case cases[] = {
        {"/format", "roads", "\"format\""},
        {"/version", 2, "version 2"},
        {"/waypoints", json::object(), "\"waypoints\" must be an array"},
        {"/waypoints/1/next", "two", "waypoints[1].\"next\": expected a whole number"},
        {"/waypoints/1/position", json::array({1, 2}), "waypoints[1].\"position\": expected an array of 3"},
        {"/waypoints/2/speed", nullptr, "waypoints[2].\"speed\": missing"},
        {"/waypoints/0/positionsBezier", nullptr, "waypoints[0].\"positionsBezier\": missing"},
        {"/waypoints/0/positionsBezier/3", json::array({1, "x", 3}), "waypoints[0].\"positionsBezier\": point 3: element 1"},
        {"/waypoints/2/right", 9, "waypoint 2: right 9 is not a waypoint"},
        {"/waypoints/1/index", 5, "waypoint 1: index is 5"},
        {"/waypoints/1/lanes", 0, "waypoint 1: lanes is 0"},
        {"/waypoints/0/positionsBezier/10", json::array({0, 0, 0}), "waypoint 0: last curve point"},
        {"/waypoints/0/rotation", json::array({0, 1e39, 0}), "waypoints[0].\"rotation\": element 1 is not a finite"},
        {"/waypoints/1/speed", 1e300, "waypoints[1].\"speed\": not a finite number"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that it carries exactly one fault and the expected
        // message can only come from that one.
        json doc = networkToJson(sampleNetwork());
        const json::json_pointer pointer(c.edit);
        // A null value means remove the key. The pointer is split into its parent and its last
        // part because erase works on the object that holds the key.
        if (c.value.is_null()) {
            doc[pointer.parent_pointer()].erase(pointer.back());
        } else {
            doc[pointer] = c.value;
        }
        const std::string path = file("bad.json");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load below opens the file.
        std::ofstream(path) << doc.dump();
        std::vector<WaypointListItem> out = testing::makeNetwork({{5, 5, 5}}, {{}});
        engine::Log::clear();
        EXPECT_FALSE(loadNetworkFile(path, out)) << c.edit;
        EXPECT_TRUE(engine::Log::contains(path)) << c.edit;
        EXPECT_TRUE(engine::Log::contains(c.expected)) << c.edit << ": " << (engine::Log::entries().empty() ? std::string("no log") : engine::Log::entries().back().message);
        ASSERT_EQ(out.size(), 1u) << c.edit;
        EXPECT_EQ(out[0].position, glm::vec3(5, 5, 5)) << c.edit;
    }
}

// The file is read in one pass by the event reader; what it does not take goes to the document
// reader, so both must agree on every file the format allows.
TEST_F(NetworkFileTest, EventReaderReadsWhatTheDocumentReaderReads) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        bool streamed;  // taken by the event reader (else left to the document reader)
    };
    const Case cases[] = {
        {"as saved", [](json&) {}, true},
        {"unknown keys", [](json& d) {
             // Unknown keys must be skipped whatever they hold, at the top level as well as inside
             // a waypoint. Nested arrays and objects test that the event reader finds its way back
             // to the right depth.
             d["extra"] = json::array({json::object({{"a", nullptr}}), 1.5, "x", json::array()});
             d["waypoints"][1]["future"] = json::object({{"b", json::array({true, false})}});
             d["waypoints"][2]["note"] = nullptr;
         }, true},
        {"whole numbers as floats", [](json& d) { d["waypoints"][0]["speed"] = 30; d["waypoints"][1]["laneDistance"] = 3; }, true},
        {"keys in another order", [](json& d) {
             json w = d["waypoints"];
             d.erase("waypoints");
             d = json{{"waypoints", w}, {"version", d["version"]}, {"format", d["format"]}};
         }, true},
        {"no curve points without a curve", [](json& d) { d["waypoints"][1].erase("positionsBezier"); }, true},
    };
    for (const Case& c : cases) {
        json doc = networkToJson(sampleNetwork());
        c.edit(doc);
        const std::string text = doc.dump(1);
        std::vector<WaypointListItem> streamed, documented;
        std::string error;
        // Both readers get the same text, and the document reader's result serves as the
        // reference.
        ASSERT_TRUE(networkFromJson(json::parse(text), "mem", documented, error)) << c.what << ": " << error;
        EXPECT_EQ(streamNetwork(text, streamed), c.streamed) << c.what;
        ASSERT_EQ(streamed.size(), documented.size()) << c.what;
        for (std::size_t i = 0; i < streamed.size(); ++i) {
            // Records are compared by their JSON form, so exactly the fields that are saved count.
            EXPECT_EQ(networkToJson({streamed[i]}), networkToJson({documented[i]})) << c.what << " " << i;
        }
    }
    // What the event reader leaves to the document reader, with the list left alone: a duplicate
    // key, escapes and other text, numbers beyond a double, broken JSON.
    const char* const left[] = {
        R"({"format":"haulier-road-network","format":"haulier-road-network","version":1,"waypoints":[]})",
        R"({"format":"haulier-road-network","version":1,"waypoints":[],"note":"caf\u00e9"})",
        "{\"format\":\"haulier-road-network\",\"version\":1,\"waypoints\":[],\"note\":\"caf\xc3\xa9\"}",
        R"({"format":"haulier-road-network","version":1,"waypoints":[],"note":1e999})",
        R"({"format":"haulier-road-network","version":1,"waypoints":[]} x)",
        R"({"format":"haulier-road-network","version":01,"waypoints":[]})",
    };
    // False here means not taken rather than invalid: the text with an escaped letter is good
    // JSON. The list has to stay untouched because the document reader takes over from there.
    for (const char* text : left) {
        std::vector<WaypointListItem> out = testing::makeNetwork({{5, 5, 5}}, {{}});
        EXPECT_FALSE(streamNetwork(text, out)) << text;
        EXPECT_EQ(out.size(), 1u) << text;
    }
    std::vector<WaypointListItem> none = testing::makeNetwork({{5, 5, 5}}, {{}});
    // Blanks around the document are accepted. An empty waypoint list is a success, so it replaces
    // the old entry instead of keeping it.
    EXPECT_TRUE(streamNetwork(R"( {"format":"haulier-road-network","version":1,"waypoints":[]} )", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(NetworkFileTest, MissingAndMalformedFilesAreErrors) {
    std::vector<WaypointListItem> out;
    EXPECT_FALSE(loadNetworkFile(file("absent.json"), out));
    EXPECT_TRUE(engine::Log::contains("absent.json: cannot open"));
    // The text stops after the first key, so the file opens but does not parse, which gives a
    // different message from the absent file above.
    std::ofstream(file("broken.json")) << "{\"format\": ";
    EXPECT_FALSE(loadNetworkFile(file("broken.json"), out));
    EXPECT_TRUE(engine::Log::contains("broken.json: not valid JSON"));
    // Saving does not create folders: a path into one that does not exist fails and is logged.
    EXPECT_FALSE(saveNetworkFile(file("no_such_dir/net.json"), sampleNetwork()));
    EXPECT_TRUE(engine::Log::contains("cannot write"));
}

}  // namespace
}  // namespace navigation
