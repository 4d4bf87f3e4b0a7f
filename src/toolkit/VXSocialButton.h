#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
class RawImage;
}  // namespace engine

// The toolkit's profile button: the player's picture, name and leaderboard score.
class VXSocialButton : public engine::Component {
public:
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> userScore;
    engine::Ref<engine::RawImage> userAvatar;

    void ShowLeaderboard();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    int subscription_ = 0;
};
