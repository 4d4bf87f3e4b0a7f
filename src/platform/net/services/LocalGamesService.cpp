/*
 * Keeps a local player's name, picture and best scores, with boards_ in memory mirroring a JSON
 * file. The constructor cleans the name and loads the file; signIn() draws the picture and opens
 * the way for reportScore(), which changes boards_ and saves the whole map. If the save fails the
 * change is undone, so best() does not return a score that was not stored.
 */
#include "platform/net/services/LocalGamesService.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/StoredFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Drops unprintable bytes, trims spaces, then cuts to 32 bytes. For two spaces, "Ann" and two
// spaces, first is 2 and the last non-space is 4, so 4 - 2 + 1 = 3 characters remain. Nothing but
// spaces gives an empty name.
std::string cleanName(const std::string& raw) {
    std::string out;
    for (char c : raw)
        if (std::isprint(static_cast<unsigned char>(c))) out += c;
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() > 32) out.resize(32);
    return out;
}

// Unsigned overflow wraps by definition, so a name gives the same hash, and thus the same picture,
// in every run; std::hash does not promise that.
std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

// file_ is built from folder_, not from the moved-from parameter, so folder_ must stay declared
// before file_.
LocalGamesService::LocalGamesService(std::filesystem::path folder, std::string playerName)
    : folder_(std::move(folder)), file_(folder_ / "leaderboards.json"), name_(cleanName(playerName)) {
    if (name_.empty()) name_ = "Player";
    load();
}

void LocalGamesService::signIn(Done done) {
    signedIn_ = true;
    if (picture_.empty()) picture_ = generatePicture(name_);
    if (done) done(true);
}

const Image& LocalGamesService::profilePicture() const {
    static const Image none;
    return signedIn_ ? picture_ : none;
}

// Calls done before returning. With a best of 100, a report of 100 succeeds without a write and
// keeps the old date; 120 is saved, and if that fails 100 is put back. The first score on a board
// is stored whatever its value, even a negative one.
void LocalGamesService::reportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
    bool ok = false;
    if (signedIn_ && !leaderboardId.empty()) {
        auto it = boards_.find(leaderboardId);
        if (it == boards_.end() || score > it->second.score) {
            const std::optional<Entry> old =
                it == boards_.end() ? std::nullopt : std::optional<Entry>(it->second);
            boards_[leaderboardId] = Entry{name_, score, utcNow()};
            ok = save();
            if (!ok) {  // keep memory and file telling the same story
                if (old) boards_[leaderboardId] = *old;
                else boards_.erase(leaderboardId);
            }
        } else {
            ok = true;  // a lower score leaves the best one standing
        }
    }
    if (done) done(ok);
}

std::optional<LocalGamesService::Entry> LocalGamesService::best(const std::string& leaderboardId) const {
    auto it = boards_.find(leaderboardId);
    if (it == boards_.end()) return std::nullopt;
    return it->second;
}

// A missing file leaves the boards empty. One that cannot be opened leaves text empty, which
// json::parse rejects, so it takes the same path as malformed JSON: it is moved aside.
void LocalGamesService::load() {
    boards_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::FILE* f = std::fopen(file_.c_str(), "rb");
    std::string text;
    if (f) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    try {
        const json doc = json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        bool skipped = false;
        for (const auto& [id, e] : doc.items()) {
            if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer()) {
                Log::error("leaderboard store " + file_.string() + ": bad entry for \"" + id + "\" skipped");
                skipped = true;
                continue;
            }
            boards_[id] = Entry{e.value("player", std::string()), e["score"].get<std::int64_t>(), e.value("date", std::string())};
        }
        if (skipped) {
            // The next save leaves the bad entries out: keep the store as it was beside it.
            const std::filesystem::path copy = freeName(std::filesystem::path(file_).concat(".bad"));
            if (std::filesystem::copy_file(file_, copy, ec))
                Log::error("leaderboard store " + file_.string() + ": a copy as read is kept as " + copy.string());
        }
    } catch (const std::exception& ex) {
        boards_.clear();
        // Earlier unreadable stores keep their own copies: the first free name of store.bad, .bad.1 ...
        const std::filesystem::path aside = freeName(std::filesystem::path(file_).concat(".bad"));
        std::filesystem::rename(file_, aside, ec);
        if (ec) {
            // Nothing resets this flag, so for the life of this object save() fails and each new
            // best score is reported as a failure.
            keepUnreadableStore_ = true;
            Log::error("cannot read leaderboard store " + file_.string() + " (" + ex.what() + ") nor move it aside (" +
                       ec.message() + "); it is left as it is and not saved over");
            return;
        }
        Log::error("cannot read leaderboard store " + file_.string() + " (" + ex.what() + "); moved to " +
                   aside.string() + " and started afresh");
    }
}

bool LocalGamesService::save() const {
    json doc = json::object();
    for (const auto& [id, e] : boards_) doc[id] = {{"player", e.player}, {"score", e.score}, {"date", e.date}};
    if (keepUnreadableStore_) {
        Log::error("not saving: the unreadable leaderboard store " + file_.string() + " is kept as it is");
        return false;
    }
    std::string error;
    if (!replaceFileContents(file_, doc.dump(2), error)) {
        Log::error("cannot save leaderboard store " + file_.string() + ": " + error);
        return false;
    }
    return true;
}

// Prefers the part of the account's comment field before the first comma: "Full Name,Room 4" gives
// "Full Name". If that cleans to nothing the login name is used; USER is read only when there is
// no account entry.
std::string LocalGamesService::systemUserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) {
        // The full name from the account's comment field when it has one.
        if (pw->pw_gecos && *pw->pw_gecos) {
            std::string gecos = pw->pw_gecos;
            gecos = gecos.substr(0, gecos.find(','));
            if (std::string clean = cleanName(gecos); !clean.empty()) return clean;
        }
        return cleanName(pw->pw_name);
    }
    if (const char* user = std::getenv("USER")) return cleanName(user);
    return {};
}

Image LocalGamesService::generatePicture(const std::string& name, int size) {
    const std::uint32_t h = fnv1a(name);
    // Hue from the hash; a saturated, darkish colour reads well on the light ground.
    const float hue = static_cast<float>(h % 360u);
    // Turns the hue into one colour channel between 60 and 210. For hue 0, red has k = 5 and v =
    // 1, giving 210; green (k = 3) and blue (k = 1) have v = 0, giving 60, so the ink is red.
    auto channel = [hue](float n) {
        const float k = std::fmod(n + hue / 60.0f, 6.0f);
        const float v = 1.0f - std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
        return static_cast<std::uint8_t>(60.0f + 150.0f * v);
    };
    const glm::u8vec4 ink{channel(5.0f), channel(3.0f), channel(1.0f), 255};
    const glm::u8vec4 ground{240, 240, 240, 255};
    Image img(size, size, ground);
    bool cells[5][5] = {};
    bool any = false;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) {
            // Uses bits 8 to 22 of the hash, one for each cell of the left three columns; columns
            // 0 and 1 are mirrored to 4 and 3.
            const bool on = (h >> (y * 3 + x + 8)) & 1u;
            cells[y][x] = cells[y][4 - x] = on;
            any = any || on;
        }
    if (!any) cells[2][2] = true;  // never a flat picture
    const int margin = size / 8;
    // At size 64 the margin is 8 and a cell 9 pixels, so the pattern covers pixels 8 to 52. The
    // minimum of 1 prevents a division by zero in tiny pictures.
    const int cell = std::max(1, (size - 2 * margin) / 5);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const int cx = (px - margin) / cell, cy = (py - margin) / cell;
            // The margin test is needed because integer division rounds towards zero: pixel 3
            // gives (3 - 8) / 9 = 0 and would otherwise count as cell 0.
            if (px >= margin && py >= margin && cx < 5 && cy < 5 && cells[cy][cx]) img.setPixel(px, py, ink);
        }
    return img;
}

}  // namespace engine
