#pragma once

#include <array>
#include <functional>

#include "platform/core/Component.h"

// The end-of-mission panel's entrance: [0] slides in from the left, [1] from the right, [2] blinks.
class AnimHudEndMission : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, 3> imagesToAnim;
    int currentPositionImageMission = 0;
    int currentPositionImageComplete = 0;
    int speed = 4;
    bool active = false;

    // The end-of-mission sound; the truck's sound manager plays it when there is one.
    static inline std::function<void()> playEndMissionSound;

    void DoAnim();

    void onEnable() override;
    void update() override;
};
