#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// On the truck: a truck off the road or tipped over for more than 4 s is put back on the road.
// The reset goes out as a TruckOffRoadEvent. Its road sensor's contacts with road volumes also tell the sound manager about grass.
class RoadCheck : public engine::Component {
public:
    bool isOnRoad = false;
    bool able2Drive = true;
    float counter = 0.0f;
    engine::Ref<engine::GameObject> myTransform;
    engine::vec3 euler{0.0f};

    void start() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void CheckRotation();

    // Upright enough to drive at this pitch (x) and roll (z), degrees 0..360.
    static bool uprightAt(float pitch, float roll);

private:
    static bool isRoadVolume(const engine::Collider& other);
};
