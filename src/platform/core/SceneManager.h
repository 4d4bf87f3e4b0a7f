#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Scene;
class World;

// What a scene needs: an optional data step that may run on a worker thread (files, no objects)
// and the build step that makes its objects on the main thread.
struct SceneDefinition {
    std::string name;
    int buildIndex = -1;
    std::function<void(Scene&)> build;
    std::function<void(std::atomic<float>& progress)> prepare;
};

// Progress of a background load, shared with whoever asked for it.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0.0f;  // reaches 0.9 when prepared, 1 when the scene is active
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}
    ~SceneManager();

    void registerScene(SceneDefinition definition);
    bool hasScene(std::string_view name) const;
    const SceneDefinition* definition(std::string_view name) const;
    const SceneDefinition* definition(int buildIndex) const;
    std::size_t sceneCountInBuild() const { return definitions_.size(); }

    // Single-mode loads: every loaded scene except the survivors' goes. The switch happens at the
    // end of the current frame.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Loads at once (start-up, tests).
    void loadSceneNow(std::string_view name);

    // Worker threads for the data step; off in headless runs so they replay exactly.
    void setBackgroundThreads(bool enabled) { background_ = enabled; }

    void onSceneLoaded(std::function<void(Scene&)> listener) { listeners_.push_back(std::move(listener)); }
    const std::vector<std::string>& loadHistory() const { return history_; }
    std::string activeSceneName() const;

    void beginFrame();  // advances background loads
    void endFrame();    // performs due switches

private:
    struct Pending {
        const SceneDefinition* definition = nullptr;
        std::shared_ptr<AsyncLoad> load;
        std::atomic<float> prepareProgress{0.0f};
        std::atomic<bool> prepared{false};
        bool started = false;
        std::thread worker;
    };
    void activate(const SceneDefinition& definition);

    World& world_;
    std::vector<SceneDefinition> definitions_;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::function<void(Scene&)>> listeners_;
    std::vector<std::string> history_;
    bool background_ = false;
};

}  // namespace engine
