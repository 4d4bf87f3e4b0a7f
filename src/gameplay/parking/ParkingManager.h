#pragma once

#include "gameplay/parking/VerificarParking.h"
#include "platform/core/Component.h"

namespace engine {
class Transform;
}

// Completes the mission once the truck's front sensor and the rear sensor are both in a parking
// box while driving, at most once per load of the game scene.
class ParkingManager : public engine::Component {
public:
    static bool truckPositioned;
    static bool trailerPositioned;
    // The box holder reported last ("Parking Point" when it counted).
    static engine::Ref<engine::GameObject> triggerTransform;

    bool endMission = false;

    // A sensor entered a box whose holder is `parkingTriggerTransform`.
    static void verifyParking(VerificarParking::Tipo tipo, engine::Transform* parkingTriggerTransform,
                              engine::Transform* selfPosition);
    // A sensor left a box (whichever it was).
    static void cancelParking(VerificarParking::Tipo tipo);

    void awake() override;
    void start() override;
    void lateUpdate() override;
};
