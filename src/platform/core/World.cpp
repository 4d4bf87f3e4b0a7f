/*
 * Runs the component lifecycle over the scenes the world owns. A registered component enters the
 * creation-order list and each pass list, gets awake and onEnable at once or when the creation
 * batch closes, then start, then its per-frame hooks. Destruction is queued by destroy and carried
 * out by flushDestroyed, while unloadScene frees a scene's objects directly; both run callbacks
 * through retire and then rebuild the lists. Two counters, the structure version and the lists
 * version, tell the start pass and the frame passes when their cached view of who can be called is
 * out of date.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/core/Component.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace engine {

World::World(Time& time, Scheduler& scheduler) : time_(time), scheduler_(scheduler) {
    persistent_ = &createScene("DontDestroyOnLoad", -1);
    scheduler_.watch(*this);
}

World::~World() {
    unloadAll();
    scheduler_.unwatch();
}

void World::unloadAll() {
    // Persistent objects go last, as they would at application quit.
    for (Scene* s : loadedScenes()) unloadScene(*s);
    unloadScene(*persistent_);
}

Scene& World::createScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& s = *scenes_.back();
    if (!activeScene_ && &s != persistent_) activeScene_ = &s;
    return s;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (s.get() != persistent_) out.push_back(s.get());
    }
    return out;
}

GameObject* World::createObject(std::string name, Transform* parent) {
    if (parent) {
        GameObject& p = parent->gameObject();
        auto object = std::make_unique<GameObject>(*this, std::move(name));
        GameObject* raw = object.get();
        // The links are set directly, without setParent: a new object has no components yet, so
        // there is no callback to run.
        raw->parent_ = &p;
        raw->scene_ = p.scene_;
        raw->activeInHierarchy_ = p.activeInHierarchy_;
        p.children_.push_back(std::move(object));
        return raw;
    }
    if (!activeScene_) createScene("Untitled", -1);
    return createObjectIn(*activeScene_, std::move(name));
}

GameObject* World::createObjectIn(Scene& scene, std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
    return raw;
}

std::uint64_t World::nextStructureVersion() {
    static std::atomic<std::uint64_t> next{1};
    // Only uniqueness matters, so relaxed order is enough. Values start at 1, so the 0 in fresh
    // LiveEntries and startsCheckedAt_ never matches and forces a first look.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void World::beginCreation() { ++creationDepth_; }

void World::endCreation() {
    assert(creationDepth_ > 0);
    // Batches nest: a builder that instantiates another template raises the depth to 2, and its
    // inner end returns here, leaving the awakes to the outermost end.
    if (--creationDepth_ > 0) return;
    // Awake for every component first, then onEnable, as a whole tree comes into being at once.
    std::vector<Component*> batch;
    // Taking the list first lets an awake open a batch of its own without touching the one being
    // walked.
    batch.swap(pendingAwake_);
    for (Component* c : batch) {
        // Components on inactive objects are passed over here and get their awake from activate,
        // once the object becomes active. One already awoken was reached through an earlier awake
        // in this batch.
        if (c->destroyPending_ || !c->owner_->activeInHierarchy() || c->awoken_) continue;
        c->awoken_ = true;
        c->awake();
    }
    for (Component* c : batch) {
        if (c->awoken_ && !c->destroyPending_) activate(c);
    }
    noteStructureChange();  // the batch is awake now: it may start
}

void World::registerComponent(Component* component) {
    // Makes each pass rebuild its live indices, which do not cover the new entry.
    ++listsVersion_;
    components_.push_back(component);
    unstarted_.push_back(component);
    fixedUpdaters_.push_back(component);
    updaters_.push_back(component);
    lateUpdaters_.push_back(component);
    if (creationDepth_ > 0) {
        pendingAwake_.push_back(component);
    } else if (component->owner_->activeInHierarchy()) {
        activate(component);
    }
}

// Gives awake once, even to a disabled component, and onEnable only when it is enabled on an
// active object. Both flags are set before their callbacks, so a nested call cannot repeat them.
void World::activate(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
    }
    // Checked after awake, which may itself have disabled or destroyed the component or hidden its
    // object.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyPending_ && c->owner_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

void World::deactivate(Component* c) {
    // Pairs each onDisable with an earlier onEnable; a component that never got one is left alone.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->onDisable();
}

void World::onHierarchyActiveChanged(GameObject& object, bool nowActive) {
    // The caller updates the flag beforehand. A mismatch means a callback has switched the object
    // again, so this notification is outdated.
    if (object.activeInHierarchy_ != nowActive) return;
    // Copy: callbacks may add components or children.
    std::vector<Component*> own;
    for (auto& c : object.components_) own.push_back(c.get());
    for (Component* c : own) {
        if (c->destroyPending_) continue;
        const bool inBatch = std::find(pendingAwake_.begin(), pendingAwake_.end(), c) != pendingAwake_.end();
        // Components in an open batch wait for endCreation, or they would awake before their tree
        // is complete.
        if (inBatch) continue;
        nowActive ? activate(c) : deactivate(c);
    }
    std::vector<GameObject*> kids;
    for (auto& k : object.children_) kids.push_back(k.get());
    for (GameObject* k : kids) {
        // A child switched off by itself is inactive either way, so nothing changes below it.
        if (k->activeSelf_) onHierarchyActiveChanged(*k, nowActive);
    }
}

// Only marks and queues the object; it stays in memory until flushDestroyed or the unloading of
// its scene. Null and repeated calls do nothing.
void World::destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->markDestroyPending();
    pendingDestroyObjects_.push_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    noteStructureChange();
    pendingDestroyComponents_.push_back(component);
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves: passing a child takes its root and everything below along.
    GameObject* root = &object->transform().root()->gameObject();
    Scene* from = root->scene_;
    if (from == persistent_) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    struct SceneFix {
        static void apply(GameObject& o, Scene* s) {
            o.scene_ = s;
            for (auto& c : o.children_) apply(*c, s);
        }
    };
    SceneFix::apply(*owned, persistent_);
    noteStructureChange();
    persistent_->roots_.push_back(std::move(owned));
}

// Runs the last callbacks, without freeing the component. A component that never awoke gets no
// onDestroy.
void World::retire(Component* c) {
    noteStructureChange();
    deactivate(c);
    if (c->awoken_) c->onDestroy();
    // Comes after onDestroy, so whatever the callbacks scheduled for this component is dropped as
    // well.
    scheduler_.stopAll(c);
    scheduler_.cancelInvoke(c);
    auto it = std::find(components_.begin(), components_.end(), c);
    // The slot is emptied, not erased, while the pass lists still hold the pointer.
    // compactComponents must therefore run before a pass reads them again.
    if (it != components_.end()) *it = nullptr;
    componentsRemoved_ = true;
    ++removals_;
}

// Rebuilds each pass list from the creation-order list, so the order survives. The idle bits keep
// out components that a pass had already dropped.
void World::compactComponents() {
    ++listsVersion_;
    std::erase(components_, nullptr);
    unstarted_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    for (Component* c : components_) {
        if (!c->started_) unstarted_.push_back(c);
        if (!(c->idleHooks_ & Component::kFixedUpdateHook)) fixedUpdaters_.push_back(c);
        if (!(c->idleHooks_ & Component::kUpdateHook)) updaters_.push_back(c);
        if (!(c->idleHooks_ & Component::kLateUpdateHook)) lateUpdaters_.push_back(c);
    }
    componentsRemoved_ = false;
}

void World::destroyNow(GameObject* object) {
    // Children first lose their components' callbacks, then the subtree goes at once.
    struct Walk {
        // Lists an object's own components before those of its children, so callbacks run from the
        // top down.
        static void collect(GameObject& o, std::vector<Component*>& out) {
            for (auto& c : o.components_) out.push_back(c.get());
            for (auto& k : o.children_) collect(*k, out);
        }
    };
    std::vector<Component*> all;
    Walk::collect(*object, all);
    // All callbacks finish before any memory is freed, so an onDestroy can still reach other
    // objects of the subtree.
    for (Component* c : all) retire(c);
    noteStructureChange();  // also when the subtree had no components
    auto& list = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    if (it != list.end()) list.erase(it);
}

void World::flushDestroyed() {
    // onDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        std::vector<Component*> comps;
        // Swapped out, so that destroy calls made by callbacks land in an empty list and are
        // handled in the next round.
        comps.swap(pendingDestroyComponents_);
        for (Component* c : comps) {
            if (c->owner_->destroyPending_) continue;  // goes with its object
            retire(c);
            GameObject* owner = c->owner_;
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                owner->componentsChanged();
                list.erase(it);
                owner->componentsChanged();
            }
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroyObjects_);
        for (GameObject* o : objects) {
            // Skip objects whose ancestor is also going: that ancestor takes them along.
            bool ancestorPending = false;
            for (GameObject* p = o->parent_; p; p = p->parent_) {
                if (std::find(objects.begin(), objects.end(), p) != objects.end()) ancestorPending = true;
            }
            // If B was queued and then its parent A, B is skipped here and freed once, as part of
            // A.
            if (!ancestorPending) destroyNow(o);
        }
    }
    if (componentsRemoved_) {
        compactComponents();
        // Components destroyed before their batch closed must leave the waiting list too, or
        // endCreation would follow a dead pointer.
        std::erase_if(pendingAwake_, [&](Component* c) {
            return std::find(components_.begin(), components_.end(), c) == components_.end();
        });
    }
}

void World::unloadScene(Scene& scene) {
    // Forget pending destructions of this scene's objects before they are freed here.
    std::erase_if(pendingDestroyObjects_, [&](GameObject* o) { return o->scene_ == &scene; });
    std::erase_if(pendingDestroyComponents_, [&](Component* c) { return c->owner_->scene_ == &scene; });
    while (!scene.roots_.empty()) {
        // The front is read anew each round because destroyNow removes the root and callbacks may
        // change the list.
        GameObject* root = scene.roots_.front().get();
        root->markDestroyPending();
        destroyNow(root);
    }
    if (componentsRemoved_) compactComponents();
    // The persistent scene is emptied but kept, because persistent_ must stay valid as long as the
    // world does.
    if (&scene == persistent_) return;
    if (activeScene_ == &scene) activeScene_ = nullptr;
    // Frees the scene, so the reference passed in must not be used after this.
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (!activeScene_) {
        for (auto& s : scenes_) {
            // With no break, the most recently created of the remaining scenes becomes active.
            if (s.get() != persistent_) activeScene_ = s.get();
        }
    }
}

GameObject* World::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const bool fromRoot = path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    auto tryFrom = [&](GameObject& o) {
        // A failed match does not end the search: for "A/B", each active object named "A" is tried
        // until one has an active "B" below it.
        if (o.name() != head || !o.activeInHierarchy()) return false;
        Transform* t = rest.empty() ? &o.transform() : o.transform().find(rest);
        if (t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
            return true;
        }
        return false;
    };
    if (fromRoot) {
        for (const auto& s : scenes_) {
            for (const auto& r : s->roots()) {
                if (tryFrom(*r)) return found;
            }
        }
        return nullptr;
    }
    // The visitor returns false to stop the walk, hence the negation.
    forEachObject([&](GameObject& o) { return !tryFrom(o); }, false);
    return found;
}

// Returns the first match in walking order, parents before children; inactive subtrees are skipped
// whole.
GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (o.compareTag(tag)) {
                found = &o;
                return false;
            }
            return true;
        },
        false);
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& o) {
            if (o.compareTag(tag)) out.push_back(&o);
            return true;
        },
        false);
    return out;
}

void World::runStarts() {
    // Whether a component may start changes only with the structure: nothing to do on quiet frames.
    if (startsCheckedAt_ == structureVersion_) return;
    const std::uint64_t checked = structureVersion_;  // a start that changes it asks for another look
    bool startedAny = false;
    // Walks by index because start may add components and reallocate the list; those added are
    // looked at in this same pass.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (!c || c->started_ || !c->awoken_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        // A started component can now be called, so the passes must rebuild their live indices.
        ++listsVersion_;
        unstarted_[i] = nullptr;
        startedAny = true;
        const std::uint64_t removals = removals_;
        c->start();
        if (removals_ != removals) {
            // A scene went away under the pass: go on over the rebuilt list, which holds only the
            // components still waiting.
            i = static_cast<std::size_t>(-1);
            startedAny = false;
        }
    }
    if (startedAny) std::erase(unstarted_, nullptr);
    // If the pass began at version 40 and a start raised it to 41, 40 is stored and the next call
    // looks again.
    startsCheckedAt_ = checked;
}

// Components added during the pass wait for the next frame. A component seen without its own hook
// leaves the pass for good.
template <class Call>
void World::runPass(std::vector<Component*>& pass, LiveEntries& live, std::uint8_t hook, Call&& call) {
    const auto callable = [](const Component* c) {
        return c && !c->destroyPending_ && c->started_ && c->isActiveAndEnabled();
    };
    // While both versions match, the saved indices still point at the same, callable entries, and
    // the full scan is skipped.
    if (live.structureAt != structureVersion_ || live.listsAt != listsVersion_) {
        live.indices.clear();
        for (std::size_t i = 0; i < pass.size(); ++i) {
            if (callable(pass[i])) live.indices.push_back(static_cast<std::uint32_t>(i));
        }
        live.structureAt = structureVersion_;
        live.listsAt = listsVersion_;
    }
    // Fixed before the calls, so entries appended by a hook lie beyond the end of this pass.
    const std::size_t n = pass.size();
    const std::uint64_t removals = removals_;
    bool dropped = false;
    // Entries left out could not be called and stay so while nothing changes; once a call changes
    // the structure, the rest of the list is looked at entry by entry.
    // While the list is live every entry on it is callable: nothing that could change that
    // happened without moving a version.
    std::size_t from = n;
    for (std::size_t k = 0; k < live.indices.size(); ++k) {
        const std::size_t i = live.indices[k];
        Component* c = pass[i];
        assert(callable(c));
        call(c);
        if (removals_ != removals) return;  // a scene went away under the pass; the lists are rebuilt
        if (c->idleHooks_ & hook) {
            // Emptied in place, since erasing now would shift the positions still to be visited.
            pass[i] = nullptr;
            dropped = true;
        }
        if (live.structureAt != structureVersion_ || live.listsAt != listsVersion_) {
            // With live indices 0, 3 and 7, if the call at 3 enables the component at 5, the scan
            // resumes at 4 and still reaches 5 in this pass.
            from = i + 1;
            break;
        }
    }
    for (std::size_t i = from; i < n; ++i) {
        Component* c = pass[i];
        if (!callable(c)) continue;
        call(c);
        if (removals_ != removals) return;
        if (c->idleHooks_ & hook) {
            pass[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped) {
        std::erase(pass, nullptr);
        // Erasing shifted the positions, so the saved indices no longer fit.
        ++listsVersion_;
    }
}

// Each phase has its own list and live indices, so a component dropped from one still gets the
// other hooks.
void World::runFixedUpdate() {
    runPass(fixedUpdaters_, liveFixedUpdaters_, Component::kFixedUpdateHook, [](Component* c) { c->fixedUpdate(); });
}

void World::runUpdate() {
    runPass(updaters_, liveUpdaters_, Component::kUpdateHook, [](Component* c) { c->update(); });
}

void World::runLateUpdate() {
    runPass(lateUpdaters_, liveLateUpdaters_, Component::kLateUpdateHook, [](Component* c) { c->lateUpdate(); });
}

}  // namespace engine
