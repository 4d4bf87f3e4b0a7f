/*
 * Checks a games service that keeps its scores in a folder: sign-in, the best score per board, and
 * what happens to a damaged store. Each test works in a TempFolder of its own and builds a second
 * service on the same folder when it needs to see what reached the disk. Scores are reported only
 * after signIn, as a signed-out service refuses them.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/net/services/LocalGamesService.h"

using namespace engine;

namespace {

// The process id keeps test runs at the same time apart, and clearing at the start removes what a
// run that was cut short left behind. The folder itself is not created, so tests that plant a file
// do that first.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const char* name)
        : path(std::filesystem::temp_directory_path() / (std::string("haulier-games-") + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(LocalGamesService, SignsInWithNameAndAGeneratedPicture) {
    TempFolder dir("signin");
    LocalGamesService s(dir.path, "  Ana Driver  ");
    EXPECT_FALSE(s.isSignedIn());
    EXPECT_EQ(s.displayName(), "");
    EXPECT_TRUE(s.profilePicture().empty());
    bool answered = false;
    s.signIn([&](bool ok) { answered = ok; });
    // Checked straight after the call, so the service must answer before signIn returns.
    EXPECT_TRUE(answered);
    EXPECT_EQ(s.displayName(), "Ana Driver");
    const Image& pic = s.profilePicture();
    ASSERT_FALSE(pic.empty());
    bool varied = false;
    // Looks for one pixel that differs from the top left one and stops at the first.
    for (int y = 0; y < pic.height && !varied; ++y)
        for (int x = 0; x < pic.width && !varied; ++x) varied = pic.pixel(x, y) != pic.pixel(0, 0);
    EXPECT_TRUE(varied) << "a flat picture would read as the service's placeholder";
    // The same name always draws the same picture; another name another one.
    EXPECT_EQ(LocalGamesService::generatePicture("Ana Driver").rgba, pic.rgba);
    EXPECT_NE(LocalGamesService::generatePicture("Bo").rgba, pic.rgba);
    EXPECT_EQ(LocalGamesService(dir.path, "").displayName(), "") << "signed out";
}

TEST(LocalGamesService, KeepsTheBestScoreAcrossRestarts) {
    TempFolder dir("board");
    {
        LocalGamesService s(dir.path, "Ana");
        // Starts true so that the false below can only come from the callback.
        bool ok = true;
        s.reportScore(10, "board", [&](bool r) { ok = r; });
        EXPECT_FALSE(ok) << "signed out: not sent";
        EXPECT_FALSE(s.best("board"));
        s.signIn(nullptr);
        // Far beyond the 32-bit limit of about 2.1 billion, so a narrowed score would show after
        // the reload.
        s.reportScore(4000000000000LL, "board", [&](bool r) { ok = r; });
        EXPECT_TRUE(ok);
        s.reportScore(7, "board", nullptr);
        s.reportScore(3, "other", nullptr);
    }
    // The first service is gone by now, so these scores can only come from the folder.
    LocalGamesService again(dir.path, "Ana");
    ASSERT_TRUE(again.best("board"));
    EXPECT_EQ(again.best("board")->score, 4000000000000LL) << "64-bit, and a lower score leaves the best";
    EXPECT_EQ(again.best("other")->score, 3);
    for (const auto& f : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << "temporary left: " << f.path();
}

TEST(LocalGamesService, DamagedStoreIsMovedAsideAndLogged) {
    TempFolder dir("bad");
    std::filesystem::create_directories(dir.path);
    std::ofstream(dir.path / "leaderboards.json") << "{ \"board\": {\"score\": 12";
    Log::setPrintLevel(LogLevel::Off);
    // Resets the error count, so that the single error below belongs to this service's
    // constructor, which reads the store.
    Log::clear();
    LocalGamesService s(dir.path, "Ana");
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_FALSE(s.best("board"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "leaderboards.json.bad")) << "nothing lost";
    s.signIn(nullptr);
    s.reportScore(5, "board", nullptr);
    // With the damaged file out of the way, a new store is written and can be read back.
    EXPECT_EQ(LocalGamesService(dir.path, "Ana").best("board")->score, 5);

    // A second damaged store gets a copy of its own; the first one's stays.
    std::ofstream(dir.path / "leaderboards.json") << "not json";
    LocalGamesService second(dir.path, "Ana");
    std::ifstream first(dir.path / "leaderboards.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{ \"board\": {\"score\": 12");
    EXPECT_TRUE(std::filesystem::exists(dir.path / "leaderboards.json.bad.1"));
    Log::clear();
}

// The file is valid JSON and only one score has the wrong type, so the good entry must still load
// while the full text is kept in the .bad copy.
TEST(LocalGamesService, ABadEntryIsSkippedAndTheStoreAsReadKept) {
    TempFolder dir("entry");
    std::filesystem::create_directories(dir.path);
    const std::string stored = R"({"good": {"score": 9}, "odd": {"score": "lots"}})";
    std::ofstream(dir.path / "leaderboards.json") << stored;
    Log::setPrintLevel(LogLevel::Off);
    Log::clear();
    LocalGamesService s(dir.path, "Ana");
    EXPECT_EQ(s.best("good")->score, 9);
    EXPECT_FALSE(s.best("odd"));
    std::ifstream copy(dir.path / "leaderboards.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), stored) << "the skipped entry is not lost";
    Log::clear();
}
