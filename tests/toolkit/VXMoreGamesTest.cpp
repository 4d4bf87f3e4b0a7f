/*
 * Tests the more-games panel against a real local server: what it downloads, what it keeps in its
 * cache folder and preferences, and what it does when files are missing, bad, slow or redirected.
 * The version file steers the flow, since a changed number fetches the whole set and an unchanged
 * one only the pictures the cache lacks. A stored version of 0 marks a set to be fetched again.
 * Downloads finish on their own while frames are stepped, so the tests step frames until none is
 * in flight.
 */
#include <chrono>
#include <thread>

#include "platform/core/DeviceInfo.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Image.h"
#include "platform/ui/UIImage.h"
#include "toolkit/PromoServer.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/VXMoreGames.h"
#include "toolkit/VXUrlOpener.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The separator goes between lines and not after the last, so the text ends in "/11" and equals
// the trimmed form that gets stored.
std::string twelveLines(const std::string& sep = "\n") {
    std::string text;
    for (int i = 0; i < 12; ++i) text += (i ? sep : "") + std::string("https://games.example/") + std::to_string(i);
    return text;
}

TEST(VXMoreGamesFiles, ConfigCountsTwelveLinesAfterTrimming) {
    struct Case { const char* what; std::string text; bool valid; };
    const std::string twelve = twelveLines();
    const Case cases[] = {
        {"twelve lines", twelve, true},
        {"trailing line feed", twelve + "\n", true},
        {"carriage returns", twelveLines("\r\n") + "\r\n", true},
        {"eleven lines", twelve.substr(0, twelve.rfind('\n')), false},
        {"thirteen lines", twelve + "\nhttps://games.example/12", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const auto config = VXMoreGames::validConfig(c.text);
        EXPECT_EQ(config.has_value(), c.valid) << c.what;
        if (config) {
            // The last link ends in 11, so any line feed or carriage return left behind would show
            // up as the final character.
            EXPECT_EQ(config->back(), '1') << c.what << ": stored trimmed";
        }
    }
}

// Blanks and line ends around the number are accepted, but "7a" is rejected as a whole and not
// read as 7. Text that is no number gives 0, the same as a real "0", so a server cannot use 0 as a
// version of its own.
TEST(VXMoreGamesFiles, VersionIsOneDecimalNumber) {
    struct Case { const char* text; int version; };
    const Case cases[] = {{"7", 7}, {" 7\r\n", 7}, {"", 0}, {"seven", 0}, {"7a", 0}, {"0", 0}};
    for (const Case& c : cases) EXPECT_EQ(VXMoreGames::parseVersion(c.text), c.version) << '"' << c.text << '"';
}

TEST(HttpClientRules, OnlyHttpAddressesLeaveTheGame) {
    const char* refused[] = {"file:///etc/passwd", "ftp://example.org/x", "gopher://x", "", "http://a b/", "javascript:x"};
    for (const char* url : refused) {
        auto r = HttpClient::shared().get(url);
        // Checked straight after get() without waiting, so the refusal has to happen inside the
        // call.
        EXPECT_TRUE(r->done()) << url << ": refused at once, never sent";
        EXPECT_FALSE(r->succeeded()) << url;
    }
    const HttpLimits defaults;
    EXPECT_EQ(defaults.timeoutMs, 10000);
    // This bound is 5,242,880 bytes; the 6 MiB picture used further down is chosen to exceed it.
    EXPECT_EQ(defaults.maxBytes, 5u * 1024u * 1024u);
    EXPECT_EQ(defaults.maxRedirects, 3);
}

// A cross-promotion server with 14 pictures and a version, a download cache, and a panel to open.
struct MoreGamesFixture : ToolkitFixture {
    // Process id and test name together give each test its own folder, so no cache carries over to
    // the next one. Declared before data, which is built from it.
    fs::path root = fs::temp_directory_path() / ("haulier-promo-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path folder;
    fs::path data = root / "data";
    std::unique_ptr<PromoServer> server;

    MoreGamesFixture() {
        fs::remove_all(root);
        folder = root / "server" / (lowerName() + "");
        fs::create_directories(folder);
        fs::create_directories(data);
        // Cache path, files, server and address are set up in this order: the server should find
        // its files complete, and its address is known only once it runs.
        DeviceInfo::setPersistentDataPath(data);
        engine.world().createScene("Test", 0);
        writeText("version.txt", "7\n");
        writeText("config.txt", twelveLines() + "\n");
        // The shades run from 20 to 150 for the 14 pictures, which stays within one byte.
        for (std::size_t i = 0; i < VXMoreGames::pictureNames().size(); ++i)
            writePicture(VXMoreGames::pictureNames()[i], static_cast<std::uint8_t>(20 + i * 10));
        server = std::make_unique<PromoServer>(root / "server");
        engine.prefs().setString(VXMoreGames::kServerKey, server->url());
        VXUrlOpener::headlessOpened().clear();
        Log::clear();
    }
    // The server stops before its folder is deleted. The panel's static state is cleared here
    // because the engine, a member of the base fixture, is destroyed only after this body.
    ~MoreGamesFixture() override {
        server.reset();
        DeviceInfo::setPersistentDataPath({});
        VXMoreGames::moreGamesCanvas.reset();
        VXMoreGames::moreGamesShowing = false;
        fs::remove_all(root);
    }

    static std::string lowerName() {
        std::string s = platformTargetName(VXBuildConfig::BUILD_PLATFORM);
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // The stream is a temporary, so the file is closed when the call returns and the next request
    // sees the full text.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // Writes PNG data whatever the name says, so a JPEG found in the cache must have been encoded
    // anew by the game. ASSERT_TRUE needs a function returning void, which is why a failed write
    // is checked here and not in the constructor.
    void writePicture(const std::string& name, std::uint8_t shade) {
        Image image(16, 8, {shade, 90, 200, 255});
        image.setPixel(0, 0, {255, 255, 255, 255});
        ASSERT_TRUE(writePng((folder / name).string(), image));
    }
    // Opens a panel and steps frames until its downloads are over; false if they never end.
    VXMoreGames* openAndSettle() {
        VXMoreGames::ShowMoreGames();
        auto* panel = VXMoreGames::moreGamesCanvas->getComponent<VXMoreGames>();
        // This first frame lets the panel send its requests; without it the count could still be 0
        // and the loop would end at once.
        engine.stepFrames(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (panel->downloadsInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            engine.stepFrames(1);
            // Gives the downloads real time, as stepping frames alone would only spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(panel->downloadsInFlight(), 0) << "downloads never ended";
        return panel;
    }
    void close(VXMoreGames* panel) {
        panel->CloseMoreGames();
        engine.stepFrames(1);
    }
    int version() { return engine.prefs().getInt("VXMOREGAMES_VERSION", 0); }
    // An empty file does not count as cached.
    bool cached(const std::string& name) { return fs::exists(data / name) && fs::file_size(data / name) > 0; }
    static bool isJpeg(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // A JPEG file begins with the bytes FF D8. A missing file yields end-of-file from get()
        // and so gives false.
        return in.get() == 0xFF && in.get() == 0xD8;
    }
    int slotsWithPictures(VXMoreGames* panel) {
        int n = 0;
        // The slot's link is tested first, so an unlinked slot counts as empty and is not
        // dereferenced.
        for (auto& slot : panel->images) n += slot.get() && slot->sprite().has_value();
        return n;
    }
};

TEST_F(MoreGamesFixture, FreshDownloadFillsTheCacheAndTheSlots) {
    ASSERT_TRUE(server->running());
    VXMoreGames* panel = openAndSettle();
    EXPECT_EQ(server->requests().size(), 16u) << "version, configuration and 14 pictures";
    EXPECT_EQ(version(), 7);
    // The server's file ends in a line feed; the stored text does not.
    EXPECT_EQ(engine.prefs().getString("VXMOREGAMES_CONFIG"), twelveLines());
    for (const std::string& name : VXMoreGames::pictureNames()) {
        EXPECT_TRUE(cached(name)) << name;
        EXPECT_TRUE(isJpeg(data / name)) << name << " is stored re-encoded";
    }
    EXPECT_EQ(slotsWithPictures(panel), 12);
    // Links are counted from 0, so 3 opens the fourth line.
    panel->OpenURL(3);
    ASSERT_EQ(VXUrlOpener::headlessOpened().size(), 1u);
    EXPECT_EQ(VXUrlOpener::headlessOpened().back(), "https://games.example/3");
    // A good run logs nothing, so any entry fails the test and shows its message.
    for (const auto& e : Log::entries()) ADD_FAILURE() << e.message;
}

// In numbers: the first opening makes 16 requests, the second 1 for the version, and the third 16
// once the version has changed from 7 to 8, which makes 33.
TEST_F(MoreGamesFixture, SameVersionMakesNoFurtherRequestAndNewVersionFetchesAll) {
    close(openAndSettle());
    const std::size_t before = server->requests().size();
    VXMoreGames* again = openAndSettle();
    EXPECT_EQ(server->requests().size(), before + 1) << "only the version file";
    EXPECT_EQ(slotsWithPictures(again), 12) << "the cached start shows every picture";
    close(again);

    writeText("version.txt", "8");
    writePicture("Featured-BIG.jpg", 250);
    // Measured before the reopening. The new shade has to change the encoded size, since the size
    // is all that is compared.
    const auto oldSize = fs::file_size(data / "Featured-BIG.jpg");
    openAndSettle();
    EXPECT_EQ(server->requests().size(), before + 1 + 16);
    EXPECT_EQ(version(), 8);
    EXPECT_NE(fs::file_size(data / "Featured-BIG.jpg"), oldSize) << "the new picture replaced the old";
}

TEST_F(MoreGamesFixture, MissingPictureIsSkippedAndOneLostFromTheCacheComesBack) {
    // The server now answers this name with 404. The set still counts as complete and its version
    // is stored, in contrast to a download that fails.
    fs::remove(folder / "Featured-ICON-3.jpg");
    VXMoreGames* panel = openAndSettle();
    EXPECT_EQ(version(), 7) << "a 404 is not a failure of the set";
    EXPECT_FALSE(cached("Featured-ICON-3.jpg"));
    EXPECT_EQ(slotsWithPictures(panel), 11);
    close(panel);

    writePicture("Featured-ICON-3.jpg", 77);
    fs::remove(data / "Featured-LOADING.jpg");
    // The version stays 7 here, so the second opening asks for the version file and then for the
    // two missing pictures only: 3 requests.
    const std::size_t before = server->requests().size();
    openAndSettle();
    const auto all = server->requests();
    ASSERT_EQ(all.size(), before + 3) << "the version file and the two pictures the cache lacks";
    EXPECT_TRUE(cached("Featured-ICON-3.jpg"));
    EXPECT_TRUE(cached("Featured-LOADING.jpg"));
}

// The failed version request sets only the stored number back to 0; pictures and links remain
// usable. The next opening then sees any version from the server as new.
TEST_F(MoreGamesFixture, ServerGoneKeepsTheCacheAndRetriesEverythingNextTime) {
    close(openAndSettle());
    server->stop();
    VXMoreGames* panel = openAndSettle();
    EXPECT_EQ(slotsWithPictures(panel), 12) << "offline the panel opens from its cache";
    EXPECT_EQ(version(), 0) << "the next start downloads the whole set again";
    EXPECT_EQ(engine.prefs().getString("VXMOREGAMES_CONFIG"), twelveLines()) << "the links stay";
    for (const std::string& name : VXMoreGames::pictureNames()) EXPECT_TRUE(cached(name)) << name;
}

TEST_F(MoreGamesFixture, BadFilesAreRefusedAndTheSetRetried) {
    // A picture over the size bound, a config with 11 lines, a picture that is no picture.
    {
        std::ofstream big(folder / "Featured-BANNER.jpg", std::ios::binary);
        // 6 MiB is 6,291,456 bytes, over the default bound. The enclosing block closes the stream,
        // so the server sees the whole file.
        big << std::string(6 * 1024 * 1024, 'x');
    }
    const std::string twelve = twelveLines();
    writeText("config.txt", twelve.substr(0, twelve.rfind('\n')));
    writeText("Featured-BIG.jpg", "not a picture");
    // Makes sure that no earlier links are stored, so the fallback links checked below must come
    // from the panel itself.
    engine.prefs().setString("VXMOREGAMES_CONFIG", "");
    VXMoreGames* panel = openAndSettle();
    EXPECT_FALSE(cached("Featured-BANNER.jpg"));
    EXPECT_FALSE(cached("Featured-BIG.jpg"));
    EXPECT_EQ(version(), 0) << "the oversized download failed: retry the set";
    EXPECT_EQ(engine.prefs().getString("VXMOREGAMES_CONFIG"), "") << "an 11-line config is ignored";
    // Before any configuration, every link is the publisher's site.
    ASSERT_EQ(panel->buttonsURL.size(), 12u);
    EXPECT_EQ(panel->buttonsURL[5], VXMoreGames::kDefaultPublisherSite);
    // Two pictures are refused but only one slot is empty, because the set has 14 pictures for 12
    // slots and one of the two has no slot.
    EXPECT_EQ(slotsWithPictures(panel), 11);
}

TEST_F(MoreGamesFixture, SlowServerNeverHoldsUpAFrame) {
    // A companion file with this ending makes the server hold back its answer for the named file.
    writeText("version.txt.delay", "3");
    VXMoreGames::ShowMoreGames();
    auto* panel = VXMoreGames::moreGamesCanvas->getComponent<VXMoreGames>();
    engine.stepFrames(1);
    const auto started = std::chrono::steady_clock::now();
    engine.stepFrames(30);
    // Exactly one, because configuration and pictures are requested only after the version has
    // arrived.
    EXPECT_EQ(panel->downloadsInFlight(), 1) << "the version request is still out";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "frames ran while it waited";
    // Closes the panel while its request is still open, which must work as well.
    close(panel);
    // A request that outlasts its time bound fails as a timeout, not as a missing file.
    HttpLimits quick;
    // Far shorter than the server's delay, so the bound is certain to run out first.
    quick.timeoutMs = 300;
    auto request = HttpClient::shared().get(server->url() + lowerName() + "/version.txt", quick);
    while (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->error().find("404"), std::string::npos) << request->error();
}

TEST_F(MoreGamesFixture, RedirectsAreFollowedThreeTimesAndOnlyToHttp) {
    // r1 -> r2 -> r3 -> version.txt is three redirects; r0 adds a fourth.
    const std::string base = server->url() + lowerName() + "/";
    // A file called r3.redirect makes the path r3 answer with a redirect to the address inside it.
    writeText("r3.redirect", base + "version.txt");
    writeText("r2.redirect", base + "r3");
    writeText("r1.redirect", base + "r2");
    writeText("r0.redirect", base + "r1");
    writeText("local.redirect", "file:///etc/hostname");
    struct Case { const char* path; bool ok; };
    // r1 uses up the default limit of three and succeeds, and r0 needs four and fails. The local
    // case starts at an http address, so it shows that the target of a redirect is checked too and
    // not just the first address.
    for (const Case c : {Case{"r1", true}, Case{"r0", false}, Case{"local", false}}) {
        auto request = HttpClient::shared().get(base + c.path);
        while (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(request->succeeded(), c.ok) << c.path << ": " << request->error();
        if (c.ok) {
            // The 7 comes from version.txt at the end of the chain, so the text belongs to the
            // final answer and not to a redirect.
            EXPECT_EQ(VXMoreGames::parseVersion(request->text()), 7);
        }
    }
}

// Valid indexes run from 0 to 11, so -1 and 12 are the nearest ones outside and must open nothing.
// The stored links work without a server.
TEST_F(MoreGamesFixture, LinksOutsideTheTableAndNoServerDoNothing) {
    engine.prefs().setString(VXMoreGames::kServerKey, "");
    engine.prefs().setString("VXMOREGAMES_CONFIG", twelveLines("\r\n"));
    VXMoreGames* panel = openAndSettle();
    EXPECT_TRUE(server->requests().empty()) << "no server set: no request";
    panel->OpenURL(-1);
    panel->OpenURL(12);
    EXPECT_TRUE(VXUrlOpener::headlessOpened().empty());
    panel->OpenURL(11);
    ASSERT_EQ(VXUrlOpener::headlessOpened().size(), 1u);
    EXPECT_EQ(VXUrlOpener::headlessOpened().back(), "https://games.example/11") << "the carriage return is trimmed";
    // A server address that is not http reads as if none were set, and the log names the
    // preference at fault.
    engine.prefs().setString(VXMoreGames::kServerKey, "file:///etc/");
    EXPECT_EQ(VXMoreGames::serverSetting(), "");
    EXPECT_TRUE(Log::contains(VXMoreGames::kServerKey));
}

}  // namespace
