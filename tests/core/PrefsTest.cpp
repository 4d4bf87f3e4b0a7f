#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct PrefsFixture : ::testing::Test {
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
    std::ofstream(fs::path(file).concat(".tmp")) << "{ half writ";
    Prefs after(file);
    EXPECT_EQ(after.getInt("A"), 1);
}

TEST_F(PrefsFixture, CorruptStoreIsReportedMovedAsideAndReplacedByDefaults) {
    const std::string cases[] = {"{ not json", "[1, 2]", R"({"A": {"type": "blob", "value": 1}})", R"({"A": 5})"};
    for (const std::string& text : cases) {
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
