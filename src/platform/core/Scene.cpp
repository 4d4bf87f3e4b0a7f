/*
 * Looks up a scene's root objects by exact name, first match winning, and counts its objects by
 * walking each root's tree.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

// Defined here because destroying roots_ needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::findRoot(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->name() == name) return r.get();
    }
    return nullptr;
}

std::size_t Scene::objectCount() const {
    struct Counter {
        static std::size_t count(const GameObject& o) {
            std::size_t n = 1;
            for (const auto& c : o.children()) n += count(*c);
            return n;
        }
    };
    std::size_t n = 0;
    for (const auto& r : roots_) n += Counter::count(*r);
    return n;
}

}  // namespace engine
