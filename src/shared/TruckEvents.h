#pragma once

namespace engine {
class GameObject;
}

// The road check gave up on the truck (off the road or tipped over too long): its input reader
// puts it back and the HUD shows the reset label.
struct TruckOffRoadEvent {
    engine::GameObject* truck = nullptr;
};

// The tank ran dry or the truck stopped at a filling station: the gameplay controller opens its
// refuel panel.
struct RefuelOfferedEvent {};
