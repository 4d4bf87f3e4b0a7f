#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/DeviceInfo.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Notifications.h"
#include "platform/core/Prefs.h"
#include "platform/core/Quality.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

// The engine of one run: clock, scheduler, objects, scenes, stores, and the systems that the frame
// loop drives. One engine is current at a time; components reach it through Engine::current().
class Engine {
public:
    struct Options {
        bool headless = true;
        std::uint64_t seed = 1;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    bool headless() const { return options_.headless; }
    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Notifications& notifications() { return notifications_; }
    Prefs& prefs() { return prefs_; }
    Quality& quality() { return quality_; }
    Random& random() { return random_; }

    // Systems run in increasing `order` (input first, drawing last), then in the order added.
    void addSystem(EngineSystem* system, int order = 0);
    void removeSystem(EngineSystem* system);

    // The frame time a headless frame advances by: one frame at the target rate (60 when unset).
    double headlessFrameTime() const;
    // Runs one frame that took `realSeconds` of wall time.
    void step(double realSeconds);
    void stepHeadless() { step(headlessFrameTime()); }
    void stepFrames(int frames);
    void stepSeconds(double seconds);

    // The global audio pause; the audio backend follows it every frame.
    void setAudioPaused(bool paused) { audioPaused_ = paused; }
    bool audioPaused() const { return audioPaused_; }
    void setScreenNeverSleeps(bool never) { screenNeverSleeps_ = never; }
    bool screenNeverSleeps() const { return screenNeverSleeps_; }
    DeviceInfo& device() { return device_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    Options options_;
    Time time_;
    Scheduler scheduler_;
    Notifications notifications_;
    Prefs prefs_;
    Quality quality_;
    Random random_;
    World world_;
    SceneManager scenes_;
    std::vector<EngineSystem*> systems_;
    std::vector<int> systemOrder_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool audioPaused_ = false;
    bool screenNeverSleeps_ = false;
    DeviceInfo device_;
    Engine* previous_ = nullptr;
};

// Shorthands for component code.
inline Engine& engineRef() { return Engine::current(); }
inline World& world() { return Engine::current().world(); }
inline Prefs& prefs() { return Engine::current().prefs(); }
inline Notifications& notifications() { return Engine::current().notifications(); }
inline GameObject* find(std::string_view path) { return Engine::current().world().find(path); }

}  // namespace engine
