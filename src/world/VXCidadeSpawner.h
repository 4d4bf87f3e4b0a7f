#pragma once

#include "platform/core/Component.h"

// A trigger volume on the truck: builds a city when it meets a city placeholder, removes it when
// they part. Cities are not pooled.
class VXCidadeSpawner : public engine::Component {
public:
    engine::Ref<engine::GameObject> terreno;  // looked up on the first meeting when unset
    bool triggerExitSucessfull = false;       // kept with the spawner, unused

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // Removes the spawner's object after 1 s (the truck was replaced and the spawner moved away).
    void destroyMe();
    void killMe();
};
