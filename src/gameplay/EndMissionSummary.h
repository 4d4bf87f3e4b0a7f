#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

// The end panel's figures: the mission's distance, the time spent driving it and the total
// kilometres after it. It lives on an always-active object, so it can time the drive while the
// panel is hidden.
class EndMissionSummary : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> distance;
    engine::Ref<engine::Text> drivingTime;
    engine::Ref<engine::Text> totalKm;

    void update() override;
    float drivingSeconds() const { return seconds_; }

private:
    void fill();
    float seconds_ = 0.0f;
    bool wasDriving_ = false;
};
