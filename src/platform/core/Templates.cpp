/*
 * Keeps one process-wide map from path to builder function and makes object trees from it.
 * Builders run inside a creation batch of the world, so awake and onEnable wait until the root has
 * its name and parent.
 */
#include "platform/core/Templates.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
std::map<std::string, TemplateBuilder, std::less<>>& registry() {
    static std::map<std::string, TemplateBuilder, std::less<>> r;
    return r;
}
}  // namespace

void Templates::add(std::string path, TemplateBuilder builder) { registry()[std::move(path)] = std::move(builder); }

bool Templates::has(std::string_view path) { return registry().find(path) != registry().end(); }

std::vector<std::string> Templates::paths(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& [path, builder] : registry()) {
        if (path.starts_with(prefix)) out.push_back(path);
    }
    return out;
}

GameObject* Templates::instantiate(World& world, std::string_view path, Transform* parent) {
    auto it = registry().find(path);
    if (it == registry().end()) {
        Log::error("object template not found: " + std::string(path));
        return nullptr;
    }
    world.beginCreation();
    GameObject* root = it->second(world);
    if (root) {
        const std::size_t slash = path.rfind('/');
        // Only the part after the last slash names the root: "Trucks/peperbelt386" gives
        // "peperbelt386(Clone)".
        root->setName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)) + "(Clone)");
        // False keeps the local pose the builder set, now taken relative to the parent.
        if (parent) root->transform().setParent(parent, false);
    } else {
        Log::error("object template built nothing: " + std::string(path));
    }
    // Reached for a null root too; otherwise the batch would stay open and hold back later awakes.
    world.endCreation();
    return root;
}

void Templates::clear() { registry().clear(); }

}  // namespace engine
