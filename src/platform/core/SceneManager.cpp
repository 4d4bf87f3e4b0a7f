/*
 * Queues scene switches and carries them out at the frame's end. A load request only adds a
 * pending entry; beginFrame() runs the scene's data step, on a worker thread or in place, and
 * endFrame() activates prepared entries in the order they were asked for. The AsyncLoad handed to
 * the caller is updated from those two calls, while the worker touches only the atomics in
 * Pending.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace engine {

// A std::thread destroyed while joinable terminates the program, so running data steps are waited
// for here.
SceneManager::~SceneManager() {
    for (auto& p : pending_) {
        if (p->worker.joinable()) p->worker.join();
    }
}

void SceneManager::registerScene(SceneDefinition definition) {
    for (auto& d : definitions_) {
        if (d.name == definition.name) {
            d = std::move(definition);
            return;
        }
    }
    definitions_.push_back(std::move(definition));
}

bool SceneManager::hasScene(std::string_view name) const { return definition(name) != nullptr; }

// The pointer refers into definitions_, so a later registerScene() may change or move what it
// points to.
const SceneDefinition* SceneManager::definition(std::string_view name) const {
    for (const auto& d : definitions_) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

const SceneDefinition* SceneManager::definition(int buildIndex) const {
    for (const auto& d : definitions_) {
        if (d.buildIndex == buildIndex) return &d;
    }
    return nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const SceneDefinition* d = definition(name);
    if (!d) {
        Log::error("scene '" + std::string(name) + "' is not in the build");
        return nullptr;
    }
    auto p = std::make_unique<Pending>();
    p->definition = d;
    p->load = std::make_shared<AsyncLoad>();
    p->load->sceneName = d->name;
    auto load = p->load;
    pending_.push_back(std::move(p));
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    const SceneDefinition* d = definition(buildIndex);
    if (!d) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return loadSceneAsync(d->name);
}

bool SceneManager::loadScene(std::string_view name) { return loadSceneAsync(name) != nullptr; }
bool SceneManager::loadScene(int buildIndex) { return loadSceneAsync(buildIndex) != nullptr; }

// Runs the data step on the calling thread and leaves pending_ alone, so a load queued earlier
// still switches scenes later.
void SceneManager::loadSceneNow(std::string_view name) {
    const SceneDefinition* d = definition(name);
    if (!d) {
        Log::error("scene '" + std::string(name) + "' is not in the build");
        return;
    }
    if (d->prepare) {
        std::atomic<float> progress{0.0f};
        d->prepare(progress);
    }
    activate(*d);
}

void SceneManager::beginFrame() {
    for (auto& p : pending_) {
        if (!p->started) {
            p->started = true;
            if (!p->definition->prepare) {
                p->prepared = true;
            } else if (background_) {
                // Pending objects sit behind unique_ptr, so this address holds while pending_
                // grows or shrinks around it.
                Pending* raw = p.get();
                p->worker = std::thread([raw] {
                    raw->definition->prepare(raw->prepareProgress);
                    raw->prepared = true;
                });
            } else {
                p->definition->prepare(p->prepareProgress);
                p->prepared = true;
            }
        }
        // The data step fills the first 0.9: a prepareProgress of 0.5 shows as 0.45, and values
        // above 1 are capped.
        p->load->progress = p->prepared ? 0.9f : 0.9f * std::min(p->prepareProgress.load(), 1.0f);
    }
}

void SceneManager::endFrame() {
    // Only the newest single-mode load wins, as each replaces all scenes.
    while (!pending_.empty()) {
        Pending& p = *pending_.front();
        // An entry that is not prepared, or is held back by its requester, also blocks those
        // queued behind it.
        if (!p.prepared || !p.load->allowSceneActivation) return;
        if (p.worker.joinable()) p.worker.join();
        const SceneDefinition& d = *p.definition;
        // Taken out before activate(), whose build step or listeners may queue another load and so
        // reallocate pending_.
        auto load = p.load;
        pending_.erase(pending_.begin());
        activate(d);
        load->progress = 1.0f;
        load->isDone = true;
    }
}

void SceneManager::activate(const SceneDefinition& d) {
    for (Scene* s : world_.loadedScenes()) world_.unloadScene(*s);
    Scene& scene = world_.createScene(d.name, d.buildIndex);
    world_.setActiveScene(&scene);
    history_.push_back(d.name);
    world_.beginCreation();
    if (d.build) d.build(scene);
    world_.endCreation();
    for (auto& l : listeners_) l(scene);
}

std::string SceneManager::activeSceneName() const {
    Scene* s = world_.activeScene();
    return s ? s->name() : std::string();
}

}  // namespace engine
