#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

class Component;
class Scheduler;
struct Time;

// Owns the loaded scenes, their objects and components, and drives the component lifecycle.
class World {
public:
    World(Time& time, Scheduler& scheduler);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    // A new object, active, under the parent (or a root of the active scene).
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* createObjectIn(Scene& scene, std::string name);
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Moves a root object into the scene that survives loads.
    void dontDestroyOnLoad(GameObject* object);

    // While a creation batch is open, awake/onEnable wait until the whole tree exists.
    void beginCreation();
    void endCreation();

    Scene& createScene(std::string name, int buildIndex);
    // Destroys every object of the scene at once (used by scene loading).
    void unloadScene(Scene& scene);
    // Destroys every object of every scene, the survivors last (shutdown).
    void unloadAll();
    Scene* activeScene() const { return activeScene_; }
    void setActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;

    // Lookups. find() walks only active objects: "/Root/Child" from a scene root, or "Name" anywhere.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Frame phases, called by the engine loop.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void flushDestroyed();

    std::size_t componentCount() const { return components_.size(); }

    // Grows on every change that can alter what a lookup finds: a parent changed, an object
    // activated, deactivated, retagged or moved to another scene, a component added, enabled,
    // disabled or marked for destruction. Unique across worlds, so a cache keyed on it never
    // mistakes a new world for an old one.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void noteStructureChange() { structureVersion_ = nextStructureVersion(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void registerComponent(Component* component);
    void activate(Component* component);
    void deactivate(Component* component);
    void onHierarchyActiveChanged(GameObject& object, bool nowActive);
    void destroyNow(GameObject* object);
    void retire(Component* component);
    template <class Visit> void forEachObject(Visit&& visit, bool includeInactive) const;
    static std::uint64_t nextStructureVersion();
    // Which entries of a pass list could be called, found again only once the structure, the
    // lists or a start changed: most of a list sits on inactive objects (pools, closed menus).
    struct LiveEntries {
        std::vector<std::uint32_t> indices;
        std::uint64_t structureAt = 0;
        std::uint64_t listsAt = 0;
    };
    template <class Call>
    void runPass(std::vector<Component*>& pass, LiveEntries& live, std::uint8_t hook, Call&& call);
    // Drops retired components from the list and the passes, keeping creation order.
    void compactComponents();

    Time& time_;
    Scheduler& scheduler_;
    std::uint64_t structureVersion_ = nextStructureVersion();
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<Component*> components_;   // live, in creation order
    // The per-frame passes walk only the components that may use them, in the same order:
    // not yet started, and not yet found without their own fixedUpdate, update or lateUpdate.
    std::vector<Component*> unstarted_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    LiveEntries liveFixedUpdaters_, liveUpdaters_, liveLateUpdaters_;
    std::uint64_t listsVersion_ = 1;     // grows whenever a pass list or a started flag changes
    std::uint64_t startsCheckedAt_ = 0;  // structure version after the last start pass
    std::uint64_t removals_ = 0;         // grows whenever components are retired
    std::vector<Component*> pendingAwake_;
    std::vector<GameObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    int creationDepth_ = 0;
    bool componentsRemoved_ = false;
};

template <class Visit> void World::forEachObject(Visit&& visit, bool includeInactive) const {
    struct Walker {
        Visit& visit;
        bool includeInactive;
        bool walk(GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            if (!visit(o)) return false;
            for (const auto& c : o.children()) {
                if (!walk(*c)) return false;
            }
            return true;
        }
    };
    Walker w{visit, includeInactive};
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots()) {
            if (!w.walk(*root)) return;
        }
    }
}

template <class T> T* World::findObjectOfType(bool includeInactive) const {
    T* result = nullptr;
    forEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components()) {
                if (c->isDestroyPending()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    result = t;
                    return false;
                }
            }
            return true;
        },
        includeInactive);
    return result;
}

template <class T> std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> result;
    forEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components()) {
                if (c->isDestroyPending()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
            }
            return true;
        },
        includeInactive);
    return result;
}

}  // namespace engine
