#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
class RawImage;
}  // namespace engine

// The garage menu's player panel (mobile only): picture and name from the games service.
class GameCenterManager : public engine::Component {
public:
    engine::Ref<engine::RawImage> PlayerAvatar;
    engine::Ref<engine::Text> PlayerName;
    bool started = false;
    bool destroyed = false;

    void ShowLeaderBoard();

    void start() override;
    void onDestroy() override;

private:
    int subscription_ = 0;
};
