#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

// Object templates in the resource store, registered by path ("Trucks/peperbelt386", "VXTools").
// A builder makes the object tree as a root of the active scene and returns its root.
using TemplateBuilder = std::function<GameObject*(World&)>;

class Templates {
public:
    static void add(std::string path, TemplateBuilder builder);
    static bool has(std::string_view path);
    static std::vector<std::string> paths(std::string_view prefix = {});
    // Builds the tree, names its root after the template with "(Clone)", and runs awake/onEnable
    // once the whole tree exists. Unknown paths log an error and return nullptr.
    static GameObject* instantiate(World& world, std::string_view path, Transform* parent = nullptr);
    static void clear();
};

}  // namespace engine
