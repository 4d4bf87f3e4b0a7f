/*
 * Writes and damages preference files in a temporary folder and checks what Prefs reads back, logs
 * and keeps aside. Tests save through one Prefs and load through a new one, since a fresh object
 * shows what reached the disk. The fixture empties the folder and clears the shared log first, so
 * that files and messages found later come from the test at hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct PrefsFixture : ::testing::Test {
    // The test's name in the path gives each test its own folder. dir must stay declared before
    // file, as members are initialised in that order and file is built from it.
    fs::path dir = fs::temp_directory_path() / ("haulier-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.json";
    PrefsFixture() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::setPrintLevel(LogLevel::Off);
        Log::clear();
    }
    ~PrefsFixture() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(PrefsFixture, RoundTripsTypedValuesWithDefaults) {
    {
        Prefs p(file);
        EXPECT_EQ(p.getInt("peperbelt386_MISSIONS_OPEN"), 0);
        EXPECT_EQ(p.getString("MENU_ITEM_BUTTON_LAST_SELECTED", "NONE"), "NONE");
        p.setInt("peperbelt386_MISSIONS_OPEN", 3);
        p.setFloat("TOTAL_KM", 412.5f);
        p.setString("LAST_SELECTED_VEHICLE", "voltovn");
        ASSERT_TRUE(p.save());
    }
    Prefs again(file);
    EXPECT_EQ(again.getInt("peperbelt386_MISSIONS_OPEN"), 3);
    EXPECT_FLOAT_EQ(again.getFloat("TOTAL_KM"), 412.5f);
    EXPECT_EQ(again.getString("LAST_SELECTED_VEHICLE"), "voltovn");
    EXPECT_TRUE(again.hasKey("TOTAL_KM"));
    again.deleteAll();
    EXPECT_FALSE(again.hasKey("TOTAL_KM"));
}

TEST_F(PrefsFixture, UnsavedChangesAndLeftoverTemporaryFilesNeverReplaceTheStore) {
    Prefs p(file);
    p.setInt("A", 1);
    p.save();
    p.setInt("A", 2);  // not saved: a crash here must leave 1
    // concat adds to the full name and gives prefs.json.tmp, where replace_extension would drop
    // .json. Loading must pass over this half-written neighbour.
    std::ofstream(fs::path(file).concat(".tmp")) << "{ half writ";
    Prefs after(file);
    EXPECT_EQ(after.getInt("A"), 1);
}

TEST_F(PrefsFixture, CorruptStoreIsReportedMovedAsideAndReplacedByDefaults) {
    // Text that is not JSON, JSON that is no object, an entry of unknown type and an entry without
    // a type: each leaves no key at all.
    const std::string cases[] = {"{ not json", "[1, 2]", R"({"A": {"type": "blob", "value": 1}})", R"({"A": 5})"};
    for (const std::string& text : cases) {
        // Without this, the exists check below could pass on the copy left by the case before.
        fs::remove(fs::path(file).concat(".corrupt"));
        std::ofstream(file) << text;
        Log::clear();
        Prefs p(file);
        EXPECT_EQ(p.size(), 0u) << text;
        EXPECT_TRUE(Log::contains(file.string())) << "the error names the file: " << text;
        EXPECT_TRUE(fs::exists(fs::path(file).concat(".corrupt"))) << "the old store is kept aside: " << text;
        p.setInt("B", 7);
        EXPECT_TRUE(p.save());
        EXPECT_EQ(Prefs(file).getInt("B"), 7);
    }
}

namespace {
std::string readAll(const fs::path& p) {
    // Binary mode keeps line ends as they are, so the comparison is byte for byte.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST_F(PrefsFixture, ABadValueLosesOnlyItsOwnKey) {
    struct Case { const char* entry; const char* says; };
    // 1e39 is above the largest float, about 3.4e38. 1099511627776 is 2^40 and -3000000000 lies
    // below -2^31, so neither fits a 32-bit int, and 2.5 is not whole. The second field is text
    // the log must contain.
    const Case cases[] = {
        {R"({"type": "float", "value": 1e39})", "1e+39"},
        {R"({"type": "float", "value": null})", "null"},
        {R"({"type": "int", "value": 1e300})", "1e+300"},
        {R"({"type": "int", "value": 1099511627776})", "1099511627776"},
        {R"({"type": "int", "value": -3000000000})", "-3000000000"},
        {R"({"type": "int", "value": 2.5})", "2.5"},
        {R"({"type": "string", "value": 4})", "not a string"},
        {R"({"type": "blob", "value": 1})", "blob"},
        {R"(17)", "no type and value"},
    };
    for (const Case& c : cases) {
        // Also removes the last case's copy, so the next one gets the plain .corrupt name and not
        // a numbered one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The bad entry sits between two good ones, so a reader that gave up at it would lose
        // LAST.
        const std::string text = std::string(R"({"MISSIONS_OPEN": {"type": "int", "value": 3}, "BAD": )") + c.entry +
                                 R"(, "LAST": {"type": "string", "value": "voltovn"}})";
        std::ofstream(file) << text;
        Log::clear();
        Prefs p(file);
        EXPECT_EQ(p.getInt("MISSIONS_OPEN"), 3) << c.entry;
        EXPECT_EQ(p.getString("LAST"), "voltovn") << c.entry;
        EXPECT_FALSE(p.hasKey("BAD")) << c.entry;
        EXPECT_TRUE(Log::contains("'BAD'")) << "the error names the key: " << c.entry;
        EXPECT_TRUE(Log::contains(c.says)) << c.entry;
        EXPECT_EQ(readAll(fs::path(file).concat(".corrupt")), text) << "the store as read is kept: " << c.entry;
    }
}

TEST_F(PrefsFixture, ValuesThatCannotBeStoredAreRefusedWhenSet) {
    const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float v : bad) {
        Log::clear();
        Prefs p(file);
        p.setFloat("TOTAL_KM", 103.0f);
        p.setInt("MISSIONS_OPEN", 3);
        // JSON has no infinity or NaN. The refused set returns false and leaves the 103 set before
        // it, which the save then writes.
        EXPECT_FALSE(p.setFloat("TOTAL_KM", v));
        EXPECT_TRUE(Log::contains("TOTAL_KM"));
        ASSERT_TRUE(p.save());
        Prefs again(file);
        EXPECT_FLOAT_EQ(again.getFloat("TOTAL_KM"), 103.0f) << v;
        EXPECT_EQ(again.getInt("MISSIONS_OPEN"), 3) << v;
    }
    // A name that is not UTF-8 (from the system, say) must not make the whole save throw.
    Prefs p(file);
    // The byte 0xff never occurs in UTF-8. Only the key's presence is checked below, not what the
    // text becomes.
    p.setString("PLAYER", "Jo\xff");
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(Prefs(file).hasKey("PLAYER"));
    EXPECT_EQ(Prefs(file).getInt("MISSIONS_OPEN"), 3);
}

TEST_F(PrefsFixture, EveryUnreadableStoreIsKeptAside) {
    // Each round damages the store, loads it and saves a good one over it. Later copies get a
    // number, .corrupt.1 and then .corrupt.2, so none replaces an older one.
    for (const char* text : {"{ first", "{ second", "{ third"}) {
        std::ofstream(file) << text;
        Prefs p(file);
        p.setInt("B", 1);
        ASSERT_TRUE(p.save());
    }
    EXPECT_EQ(readAll(fs::path(file).concat(".corrupt")), "{ first");
    EXPECT_EQ(readAll(fs::path(file).concat(".corrupt.1")), "{ second");
    EXPECT_EQ(readAll(fs::path(file).concat(".corrupt.2")), "{ third");
}

TEST_F(PrefsFixture, AStoreThatCannotBeMovedAsideIsNeitherSaidMovedNorSavedOver) {
    // Not even root renames a file out of /proc.
    const fs::path fixed = "/proc/version";
    const std::string before = readAll(fixed);
    Prefs p(fixed);
    EXPECT_FALSE(Log::contains("moved to"));
    EXPECT_TRUE(Log::contains("cannot be moved aside"));
    // The unread store is still in its place, so saving would destroy its only copy. The refusal
    // counts as a failed save.
    EXPECT_FALSE(p.save());
    EXPECT_EQ(p.failedSaves(), 1);
    EXPECT_EQ(readAll(fixed), before);
}

TEST_F(PrefsFixture, SavesUseTheirOwnTemporaryAndCountFailures) {
    // Another writer's temporary in the way (here a folder by the old fixed name) does not stop a save.
    fs::create_directories(fs::path(file).concat(".tmp"));
    Prefs p(file);
    p.setInt("A", 4);
    EXPECT_TRUE(p.save());
    EXPECT_EQ(Prefs(file).getInt("A"), 4);
    EXPECT_EQ(p.failedSaves(), 0);
    // Just the store and the folder in the way may remain, so the save must have cleared its own
    // temporary.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_TRUE(entry.path() == file || entry.path().filename() == "prefs.json.tmp") << "left behind: " << entry.path();
    }

    // A plain file where the path needs a folder makes saving fail, and a repeated failure is
    // counted again.
    std::ofstream(dir / "plain-file") << "x";
    Prefs blocked(dir / "plain-file" / "prefs.json");
    blocked.setInt("A", 1);
    EXPECT_FALSE(blocked.save());
    EXPECT_FALSE(blocked.save());
    EXPECT_EQ(blocked.failedSaves(), 2);
    EXPECT_TRUE(Log::contains((dir / "plain-file").string()));
}
