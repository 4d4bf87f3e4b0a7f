#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// A station's parking spot: its route waypoints, destination flag and parking volumes. Only the
// destination's volumes are shown.
class ParkingEditor : public engine::Component {
public:
    std::array<int, 2> targetIndex{0, 0};  // [0] route start here, [1] route end here
    bool objective = false;
    float width = 1.0f, length = 1.0f;
    engine::vec3 position{0.0f};
    int rotation = 0;
    float parkingWidth = 1.0f, parkingLength = 1.0f;
    engine::Ref<engine::GameObject> parkingLotTrigger;
    engine::Ref<engine::GameObject> parkingPoint;

    // Authoring: applies the sizes and the box holder's pose.
    void applyGeometry();

    void start() override;
    void update() override;
};
