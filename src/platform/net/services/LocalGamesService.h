#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/net/services/GamesService.h"

namespace engine {

// The games service of this machine: the signed-in player is the system user, the picture is drawn
// from the name, and each leaderboard keeps the best score of that player in
// <folder>/leaderboards.json. Every report is written to a temporary file, flushed and renamed over
// the store, so a crash leaves either the old board or the new one. An unreadable store is logged,
// moved aside (".bad") and started afresh.
class LocalGamesService : public GamesService {
public:
    struct Entry {
        std::string player;
        std::int64_t score = 0;
        std::string date;  // UTC, 2017-06-08T14:05:09Z
    };

    // An empty name signs in as "Player".
    explicit LocalGamesService(std::filesystem::path folder, std::string playerName = systemUserName());

    bool isSignedIn() const override { return signedIn_; }
    void signIn(Done done) override;
    std::string displayName() const override { return signedIn_ ? name_ : std::string(); }
    const Image& profilePicture() const override;
    // Keeps the score only if it beats the stored one; false (and nothing stored) when signed out or
    // when the store cannot be written.
    void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;

    std::optional<Entry> best(const std::string& leaderboardId) const;
    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& folder() const { return folder_; }

    // The login name of this process's user, cleaned for display; empty when unknown.
    static std::string systemUserName();
    // A symmetric 5 x 5 pattern in a colour taken from the name, on a light ground.
    static Image generatePicture(const std::string& name, int size = 64);

private:
    void load();
    bool save() const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string name_;
    bool signedIn_ = false;
    bool keepUnreadableStore_ = false;  // an unreadable store that could not be moved aside is never saved over
    Image picture_;
    std::map<std::string, Entry> boards_;
};

}  // namespace engine
