/*
 * Runs the frame loop and keeps track of which engine is current. Each step advances the clock,
 * then takes the systems, the components and the scheduler through one frame in a fixed order,
 * with zero or more physics steps in the middle. Engines can nest: the constructor, the destructor
 * and step each save the current engine, and the latter two put one back when they finish.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/FrameCosts.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 16;
}  // namespace

Engine::Engine(Options options)
    : options_(options), scheduler_(time_), random_(options.seed), world_(time_, scheduler_), scenes_(world_) {
    // Set only in the body, so the members' constructors still see the previous engine as current.
    previous_ = gCurrent;
    gCurrent = this;
    scenes_.setBackgroundThreads(!options_.headless);
    // Headless runs describe a fixed device so that automatic choices replay exactly.
    device_ = options_.headless ? DeviceInfo::reference() : DeviceInfo::probe();
}

Engine::~Engine() {
    // Components still reach the engine while they are destroyed.
    Engine* outer = gCurrent;
    gCurrent = this;
    world_.unloadAll();
    scheduler_.clear();
    // Destroying an engine that is not the current one leaves the current one in place.
    gCurrent = outer == this ? previous_ : outer;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

void Engine::addSystem(EngineSystem* system, int order) {
    // Walks back past larger orders only, so equals keep the order added: with orders 0, 0, 10 a
    // new 0 goes in at index 2. Both lists must change together, as they are matched by index.
    std::size_t at = systems_.size();
    while (at > 0 && systemOrder_[at - 1] > order) --at;
    systems_.insert(systems_.begin() + static_cast<std::ptrdiff_t>(at), system);
    systemOrder_.insert(systemOrder_.begin() + static_cast<std::ptrdiff_t>(at), order);
}

// The engine does not own its systems, so one must be removed before it is destroyed if frames
// still follow. Do not call this from a system's hook: step is then iterating over the list.
void Engine::removeSystem(EngineSystem* system) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i] == system) {
            systems_.erase(systems_.begin() + static_cast<std::ptrdiff_t>(i));
            systemOrder_.erase(systemOrder_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

double Engine::headlessFrameTime() const {
    return 1.0 / (time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
}

void Engine::step(double realSeconds) {
    Engine* outer = gCurrent;
    gCurrent = this;

    // Caps what the game sees of a stall, while realtimeSinceStartup below takes the full time.
    // With a maximum of 0.1, a 2 second frame moves unscaledTime by 0.1 and the real time by 2.
    const float unscaled = std::min(static_cast<float>(realSeconds), time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.realtimeSinceStartup += realSeconds;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // One scope that switches kind, not one per pass: every scope costs two clock reads. The
    // physics step between the game's passes is charged by its own scope.
    CostScope frameCost(CostKind::Other);
    scenes_.beginFrame();
    for (EngineSystem* s : systems_) s->frameStart();
    frameCost.switchTo(CostKind::GameLogic);
    world_.runStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The tiny allowance keeps rounding from delaying a step that is due. At 60 frames a second
    // and a fixed step of 0.02, six frames run five steps, the first frame none. A fixed step of
    // zero would never drain the accumulator, hence the second test.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;  // a long stall: drop the backlog rather than spiral
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        world_.runFixedUpdate();
        for (EngineSystem* s : systems_) s->physicsStep(time_.fixedDeltaTime);
        scheduler_.afterFixedStep();
        time_.inFixedStep = false;
    }

    // Components that appeared during the fixed steps get their start before their first update.
    world_.runStarts();
    world_.runUpdate();
    scheduler_.afterUpdate();
    world_.runLateUpdate();
    frameCost.switchTo(CostKind::Other);
    for (EngineSystem* s : systems_) s->render();
    frameCost.switchTo(CostKind::GameLogic);
    scheduler_.atEndOfFrame();
    frameCost.switchTo(CostKind::Other);
    for (EngineSystem* s : systems_) s->frameEnd();
    world_.flushDestroyed();
    scenes_.endFrame();
    // Whatever endFrame queued for destruction goes now instead of waiting a frame.
    world_.flushDestroyed();

    gCurrent = outer;
}

void Engine::stepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) stepHeadless();
}

void Engine::stepSeconds(double seconds) {
    // Counts real time, so timeScale and the delta cap do not change how many frames run; the
    // small margin avoids an extra frame when the sum falls just short.
    const double end = time_.realtimeSinceStartup + seconds - 1e-9;
    while (time_.realtimeSinceStartup < end && !quitRequested_) stepHeadless();
}

}  // namespace engine
