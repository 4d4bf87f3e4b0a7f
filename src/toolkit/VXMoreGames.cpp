/*
 * Runs the panel of promoted games, whose pictures are cached as files and whose links are kept in
 * the preferences. start shows what is cached, then CheckNewImagesVersion compares the server's
 * version number with the stored one and starts the downloads as separate sequences. Each picture
 * that gets stored calls UpdateImages, which fills the slots. Slots, picture names and links
 * belong together by index, and OpenURL uses that same index. ShowMoreGames leaves the open panel
 * in static fields, where start and CloseMoreGames find it.
 */
#include "toolkit/VXMoreGames.h"

#include <malloc.h>

#include <charconv>

#include "platform/core/DeviceInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/input/InputSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/UIImage.h"
#include "toolkit/DownloadedPicture.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXUrlOpener.h"

using namespace engine;

Ref<GameObject> VXMoreGames::moreGamesCanvas;
bool VXMoreGames::moreGamesShowing = false;

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}

// Empty lines are kept so that a link's index stays its line number: "a", an empty line and "b"
// give three pieces, and empty text gives one.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t lf = text.find('\n', from);
        pieces.push_back(text.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) return pieces;
        from = lf + 1;
    }
}

std::string lowerCase(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool nonEmptyFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error-code overloads turn a missing file into false instead of an exception. A failed
    // file_size returns a huge number that passes the size test, so ec has to be tested last.
    return std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) > 0 && !ec;
}

}  // namespace

const std::vector<std::string>& VXMoreGames::pictureNames() {
    static const std::vector<std::string> names = {
        "Featured-BIG.jpg",         "Featured-MEDIUM-LEFT.jpg",  "Featured-MEDIUM-RIGHT.jpg",
        "Featured-SMALL-LEFT.jpg",  "Featured-SMALL-CENTER.jpg", "Featured-SMALL-RIGHT.jpg",
        "Featured-ICON-1.jpg",      "Featured-ICON-2.jpg",       "Featured-ICON-3.jpg",
        "Featured-ICON-4.jpg",      "Featured-ICON-5.jpg",       "Featured-VEXAN-LOGO.jpg",
        "Featured-LOADING.jpg",     "Featured-BANNER.jpg",
    };
    return names;
}

// The whole trimmed text must be a number: "12" gives 12, while "12a", empty text and a value too
// big for int give 0, which callers treat as no version.
int VXMoreGames::parseVersion(const std::string& text) {
    const std::string t = trim(text);
    int v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return 0;
    return v;
}

std::optional<std::string> VXMoreGames::validConfig(const std::string& text) {
    // Trimming first keeps a final line break from counting as an extra line. It also removes
    // blank lines at either end, so a config whose last link is blank comes out short and is
    // refused.
    std::string t = trim(text);
    if (splitLines(t).size() != static_cast<std::size_t>(kLinks)) return std::nullopt;
    return t;
}

std::string VXMoreGames::serverSetting() {
    std::string url = trim(Engine::current().prefs().getString(kServerKey, ""));
    if (url.empty()) return url;
    if (!HttpClient::isAllowedUrl(url)) {
        Log::error(std::string("more games: the setting ") + kServerKey + " is not an http(s) address: '" + url +
                   "'; no downloads");
        return {};
    }
    // The closing slash lets callers append folder and file names directly. An empty result means
    // no server.
    if (!url.ends_with('/')) url += '/';
    return url;
}

std::string VXMoreGames::publisherSite() {
    return Engine::current().prefs().getString(kPublisherSiteKey, kDefaultPublisherSite);
}

void VXMoreGames::ShowMoreGames() {
    GameObject* panel = Templates::instantiate(world(), "VXMoreGames");
    if (!panel) {
        Log::error("more games: no panel template \"VXMoreGames\"");
        return;
    }
    moreGamesCanvas = panel;
    moreGamesShowing = true;
}

void VXMoreGames::start() {
    dataPath = DeviceInfo::persistentDataPath().string();
    // Android_GooglePlay, for example, becomes "android_googleplay/".
    platformURL = lowerCase(platformTargetName(VXBuildConfig::BUILD_PLATFORM)) + "/";
    // The panel that ShowMoreGames just opened is showing; clearing the flag here would leave it
    // open with the back key dead.
    moreGamesShowing = moreGamesCanvas.get() == &transform().root()->gameObject();
    // Cached pictures go up before any request, so the panel has content without a network and on
    // WebGL, which stops at the next line.
    UpdateImages();
    if (VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::HTML5_WebGL) return;
    if (mainURL.empty()) {
        Log::info("more games: no server set; showing the cached pictures");
        return;
    }
    startSequence(CheckNewImagesVersion());
}

void VXMoreGames::update() {
    InputSystem* inputs = InputSystem::current();
    if (moreGamesShowing && inputs && inputs->input().wentDown(Key::Escape)) CloseMoreGames();
}

// A failed request or unreadable answer gives version 0, which never counts as current, so
// everything is tried. With 7 stored and 8 on the server, 8 is saved and the config and all
// pictures are requested. If one of them then fails, DownloadImage sets the version back to 0 and
// the next check fetches the full set again.
Sequence VXMoreGames::CheckNewImagesVersion() {
    ++inFlight_;
    auto request = HttpClient::shared().get(folderURL() + versionURL);
    while (!request->done()) co_await nextFrame();
    // Lowered as soon as the request is done and ahead of the early returns, so no path leaves the
    // count too high.
    --inFlight_;
    if (!request->succeeded()) Log::warning("more games: " + request->url() + ": " + request->error());
    const int v = parseVersion(request->succeeded() ? request->text() : std::string());
    Prefs& prefs = Engine::current().prefs();
    if (v != 0 && v == prefs.getInt("VXMOREGAMES_VERSION", 0)) {
        // The set is current, but a picture lost from the cache comes back.
        for (std::size_t i = 0; i < imagesURL.size(); ++i) {
            if (!nonEmptyFile(cached(imagesURL[i])))
                startSequence(DownloadImage(folderURL() + imagesURL[i], imagesURL[i], static_cast<int>(i)));
        }
        co_return;
    }
    prefs.setInt("VXMOREGAMES_VERSION", v);
    prefs.save();
    startSequence(DownloadConfigFile());
    for (std::size_t i = 0; i < imagesURL.size(); ++i)
        startSequence(DownloadImage(folderURL() + imagesURL[i], imagesURL[i], static_cast<int>(i)));
}

// New links are only stored here; buttonsURL picks them up at the next UpdateImages, when a
// picture is stored or a panel starts.
Sequence VXMoreGames::DownloadConfigFile() {
    ++inFlight_;
    auto request = HttpClient::shared().get(folderURL() + configURL);
    while (!request->done()) co_await nextFrame();
    --inFlight_;
    if (!request->succeeded()) {
        Log::warning("more games: " + request->url() + ": " + request->error());
        co_return;
    }
    // Checked before storing, so an error page or a cut-off file cannot replace links that work.
    if (auto config = validConfig(request->text())) {
        Engine::current().prefs().setString("VXMOREGAMES_CONFIG", *config);
    } else {
        Log::warning("more games: " + request->url() + " does not hold exactly 12 lines; keeping the stored links");
    }
}

// The strings are taken by value because the sequence outlives the call; references to the
// caller's temporaries would dangle after the first wait.
Sequence VXMoreGames::DownloadImage(std::string imgURL, std::string name, int) {
    ++inFlight_;
    auto request = HttpClient::shared().get(imgURL);
    while (!request->done()) co_await nextFrame();
    --inFlight_;
    if (!request->succeeded()) {
        // A picture the server does not have leaves the version alone; otherwise its absence would
        // force a full download at each check.
        if (request->error().find("404") != std::string::npos) co_return;  // the server has no such picture
        Log::warning("more games: " + imgURL + ": " + request->error() + "; everything is fetched again next time");
        Prefs& prefs = Engine::current().prefs();
        prefs.setInt("VXMOREGAMES_VERSION", 0);
        prefs.save();
        co_return;
    }
    auto picture = toolkit::downloaded_picture::decode(request->body(), imgURL);
    if (!picture) co_return;  // the decoder logged why
    // UpdateImages reads from the cache, so the file has to be written first.
    if (toolkit::downloaded_picture::storeJpeg(*picture, cached(name))) UpdateImages();
}

// Goes through the slots and reloads those whose cached file has changed since it was last shown.
// Each slot needs a link and a non-empty file; one without them keeps its present look. It runs
// after each stored picture, so it must be cheap for slots already up to date.
void VXMoreGames::UpdateImages() {
    if (images.empty()) return;
    const std::string config = Engine::current().prefs().getString("VXMOREGAMES_CONFIG", "");
    // With no config stored, the links already in buttonsURL stay in use.
    if (!config.empty()) buttonsURL = splitLines(config);
    shown_.resize(images.size());
    for (std::size_t i = 0; i < images.size() && i < imagesURL.size(); ++i) {
        UIImage* slot = images[i].get();
        if (!slot || i >= buttonsURL.size() || buttonsURL[i].empty()) continue;
        const std::filesystem::path file = cached(imagesURL[i]);
        if (!nonEmptyFile(file)) continue;
        std::error_code ec;
        const Shown now{std::filesystem::last_write_time(file, ec), std::filesystem::file_size(file, ec)};
        // The same write time and size mean the picture is already on show, which saves decoding
        // it again when another one arrives.
        if (ec || (now.stamp == shown_[i].stamp && now.size == shown_[i].size)) continue;
        if (auto picture = toolkit::downloaded_picture::loadCached(file)) {
            slot->setSprite(toolkit::downloaded_picture::toSprite(std::move(*picture), {0.5f, 1.0f}));
            // White leaves the picture in its own colours, whatever tint the empty slot had.
            slot->setColour(vec4(1.0f));
            // Recorded only after a successful load, so a file that could not be read is tried
            // again on the next pass.
            shown_[i] = now;
        }
    }
}

void VXMoreGames::OpenURL(int index) {
    // The list can be shorter than the row of buttons, or empty, so an index without a link does
    // nothing.
    if (index < 0 || index >= static_cast<int>(buttonsURL.size())) return;
    // Lines are split at the line feed alone, so a link from a file with Windows line ends still
    // carries a carriage return that trim removes.
    VXUrlOpener::open(trim(buttonsURL[static_cast<std::size_t>(index)]));
}

void VXMoreGames::CloseMoreGames() {
    moreGamesShowing = false;
    GameObject* target = moreGamesCanvas.get();
    // A panel that was not opened through ShowMoreGames has no stored reference, so the root of
    // this object's own hierarchy is destroyed instead.
    if (!target) target = &transform().root()->gameObject();
    world().destroy(target);
    moreGamesCanvas.reset();
}

// malloc_trim is a glibc function and works on the heap of the whole process, not only on this
// panel's memory.
void VXMoreGames::onDestroy() {
    // The panel's pictures are the big allocations; hand them back once it is gone.
    malloc_trim(0);
}
