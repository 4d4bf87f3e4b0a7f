#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name, its build index and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* findRoot(std::string_view name) const;
    std::size_t objectCount() const;

private:
    friend class World;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
