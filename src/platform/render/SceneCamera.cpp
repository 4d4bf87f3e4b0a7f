#include "platform/render/SceneCamera.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {

// The main camera is asked for every frame (the sky, each traffic car) while cameras come and go
// rarely: the world is searched again only when a camera was made or destroyed, or changed in what
// the search looks at (its tag, whether it is enabled, active or on its way out).
struct CameraRegistry {
    std::vector<SceneCamera*> cameras;  // alive on this thread, in creation order
    std::uint64_t version = 0;          // grows as cameras are made or destroyed
};

thread_local CameraRegistry registry;

struct CameraLook {
    bool tagged = false;
    bool enabled = false;
    bool active = false;
    bool leaving = false;
    bool operator==(const CameraLook&) const = default;
};

CameraLook look(const SceneCamera& c) {
    const GameObject& o = c.gameObject();
    return {o.compareTag("MainCamera"), c.enabled(), o.activeInHierarchy(), c.isDestroyPending()};
}

struct MainCameraCache {
    const World* world = nullptr;
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<CameraLook> looks;  // of registry.cameras when the search ran
    Ref<SceneCamera> found;

    bool stillHolds(const World& w) const {
        if (world != &w || version != registry.version || looks.size() != registry.cameras.size()) return false;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (!(look(*registry.cameras[i]) == looks[i])) return false;
        }
        return true;
    }
};

thread_local MainCameraCache cache;

SceneCamera* searchMain(const World& w) {
    for (GameObject* o : w.findAllWithTag("MainCamera")) {
        if (auto* c = o->getComponent<SceneCamera>(); c && c->isActiveAndEnabled()) return c;
    }
    return w.findObjectOfType<SceneCamera>();
}

}  // namespace

SceneCamera::SceneCamera() {
    registry.cameras.push_back(this);
    ++registry.version;
}

SceneCamera::~SceneCamera() {
    std::erase(registry.cameras, this);
    ++registry.version;
}

SceneCamera* SceneCamera::main() {
    const World& w = Engine::current().world();
    if (cache.stillHolds(w)) return cache.found.get();
    SceneCamera* found = searchMain(w);
    cache.world = &w;
    cache.version = registry.version;
    cache.looks.clear();
    for (const SceneCamera* c : registry.cameras) cache.looks.push_back(look(*c));
    cache.found = Ref<SceneCamera>(found);
    return found;
}

}  // namespace engine
