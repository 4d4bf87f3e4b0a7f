#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/Image.h"

namespace engine {

// The platform's games service as the game uses it: the local player's sign-in, name and picture,
// and one score per player on a leaderboard. Callbacks run on the main thread.
class GamesService {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GamesService() = default;

    virtual bool isSignedIn() const = 0;
    virtual void signIn(Done done) = 0;
    virtual std::string displayName() const = 0;
    // Empty while the service has no picture of the player.
    virtual const Image& profilePicture() const = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;
};

}  // namespace engine
