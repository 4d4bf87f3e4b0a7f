// The whole game headless: the README's short autopilot mission at the top quality level, once with
// the traffic switched off and once with it (10 cars at that level), each until the end panel
// shows. Prints how much faster than real time it runs, the CPU per frame and where it goes, in one
// JSON line.

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "gameplay/GameController.h"
#include "gameplay/parking/MissionStatus.h"
#include "launcher/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameCosts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "traffic/TrafficSystem.h"

using namespace engine;

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int kCostKinds = static_cast<int>(CostKind::Count);

struct Run {
    double simSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0;
    long frames = 0;
    bool completed = false;
    std::array<double, kCostKinds> costUsPerFrame{};
};

// A lookup kept while what it found is live, and otherwise done again only after the world's
// structure changed: the bench's own checks stay out of the figures (a walk of every object each
// frame would count in the CPU per frame but in no cost kind).
template <class T> class Lookup {
public:
    T* get(const World& world) {
        if (T* kept = found_.get(); kept && !kept->isDestroyPending() && kept->gameObject().activeInHierarchy())
            return kept;
        if (at_ != world.structureVersion()) {
            found_ = Ref<T>(world.findObjectOfType<T>());
            at_ = world.structureVersion();
        }
        return found_.get();
    }

private:
    std::uint64_t at_ = 0;
    Ref<T> found_;
};

bool endPanelShown(Lookup<GameController>& controller, const World& world) {
    const GameController* c = controller.get(world);
    return c && c->menuEndMission.get() && c->menuEndMission.get()->activeSelf();
}

// Start-up (content, first scene) is left out; the garage, the loading and the drive are measured.
Run runMission(bool traffic) {
    const auto prefs = std::filesystem::temp_directory_path() / ("haulier-bench-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(prefs);
    std::filesystem::create_directories(prefs);
    launcher::LaunchOptions o;
    o.headless = true;
    o.autopilot = true;
    o.quality = 5;
    o.prefsDir = prefs;
    // Ten cars and their lights make the mission longer: the traffic run has its own quit time.
    o.script = std::filesystem::path(HAULIER_SOURCE_DIR) /
               (traffic ? "tests/autopilot/short-mission-traffic.script" : "tests/autopilot/short-mission.script");
    o.logLevel = LogLevel::Error;
    gameplay::parking::resetRunStatus();
    Run run;
    {
        launcher::Game game(o);
        if (!game.start()) {
            std::fprintf(stderr, "bench_game: the game did not start\n");
            return run;
        }
        Engine& engine = game.engine();
        const double sim0 = engine.time().realtimeSinceStartup;
        const long frames0 = game.frames();
        FrameCosts::reset();
        FrameCosts::setEnabled(true);
        const double wall0 = wallSeconds(), cpu0 = processCpuSeconds();
        bool trafficOff = traffic;
        Lookup<TrafficSystem> trafficSystem;
        Lookup<GameController> controller;
        while (!game.finished()) {
            if (!trafficOff) {
                // Switched off once the scene has it, before it places a car.
                if (auto* t = trafficSystem.get(engine.world())) {
                    t->gameObject().setActive(false);
                    trafficOff = true;
                }
            }
            game.stepFrame();
            if (game.frames() % 30 == 0 && endPanelShown(controller, engine.world())) break;
        }
        run.cpuSeconds = processCpuSeconds() - cpu0;
        run.wallSeconds = wallSeconds() - wall0;
        FrameCosts::setEnabled(false);
        run.simSeconds = engine.time().realtimeSinceStartup - sim0;
        run.frames = game.frames() - frames0;
        run.completed = endPanelShown(controller, engine.world());
        for (int k = 0; k < kCostKinds; ++k)
            run.costUsPerFrame[static_cast<std::size_t>(k)] =
                static_cast<double>(FrameCosts::nanoseconds(static_cast<CostKind>(k))) * 1e-3 / static_cast<double>(run.frames);
    }
    std::filesystem::remove_all(prefs);
    return run;
}

void printCosts(const char* suffix, const Run& r) {
    for (int k = 0; k < kCostKinds; ++k)
        std::printf(",\"%s_us_per_frame%s\":%.2f", FrameCosts::name(static_cast<CostKind>(k)), suffix,
                    r.costUsPerFrame[static_cast<std::size_t>(k)]);
}

}  // namespace

int main(int argc, char** argv) {
    Resources::setRoots({std::filesystem::path(HAULIER_BENCH_BIN_DIR) / "assets",
                         std::filesystem::path(HAULIER_SOURCE_DIR) / "assets"});
    // "--quiet-only" skips the traffic run, for profiling the frame without traffic on its own.
    const bool quietOnly = argc > 1 && std::string(argv[1]) == "--quiet-only";
    const Run quiet = runMission(false);
    const Run busy = quietOnly ? Run{} : runMission(true);
    const auto perFrame = [](const Run& r) { return r.frames > 0 ? r.cpuSeconds * 1e6 / static_cast<double>(r.frames) : 0.0; };
    const auto ratio = [](const Run& r) { return r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0.0; };
    std::printf("{\"sim_per_wall\":%.1f,\"sim_per_wall_traffic\":%.1f,\"cpu_us_per_frame\":%.2f,"
                "\"cpu_us_per_frame_traffic\":%.2f,\"frames\":%ld,\"frames_traffic\":%ld,"
                "\"completed\":%s,\"completed_traffic\":%s",
                ratio(quiet), ratio(busy), perFrame(quiet), perFrame(busy), quiet.frames, busy.frames,
                quiet.completed ? "true" : "false", busy.completed ? "true" : "false");
    printCosts("", quiet);
    printCosts("_traffic", busy);
    std::printf("}\n");
    return quiet.completed ? 0 : 1;
}
