#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "world/VXMontanha.h"

// A trigger volume on the truck: shows a pooled mountain while it overlaps a mountain placeholder
// and hides it (freeing it for reuse) when they part.
class VXMontanhaSpawner : public engine::Component {
public:
    std::vector<engine::Ref<VXMontanha>> pool;  // every mountain built so far
    std::vector<std::string> poolPrefabs;       // mountain templates known to exist, by name
    engine::Ref<engine::GameObject> terreno;    // "TerrainOBJ", found on the first meeting when unset

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void destroyMe();
    void killMe();

private:
    std::vector<std::string> missing_;
};
