// What each return to the garage leaves behind: the game headless, sent back to the garage 50
// times through the pause screen's GARAGE button. The engine's live objects, handles and render
// resources must come back to the same numbers, and heap in use stay level. Ends with one JSON line.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "gameplay/GameController.h"
#include "launcher/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Press.h"

namespace {

struct Counts {
    std::uint32_t handles = 0;
    std::size_t components = 0, meshes = 0, textures = 0, instances = 0;
    double heapMB = 0.0;
    // Heap size stays out of the comparison: the counts must match exactly, while the heap is
    // reported as growth instead.
    bool operator==(const Counts& o) const {
        return handles == o.handles && components == o.components && meshes == o.meshes && textures == o.textures &&
               instances == o.instances;
    }
};

Counts count(engine::Engine& e) {
    Counts c;
    c.handles = engine::handles::liveCount();
    c.components = e.world().componentCount();
    // Without a current render system the three render counts stay zero.
    if (engine::RenderSystem* rs = engine::RenderSystem::current()) {
        c.meshes = rs->world().meshes().size();
        c.textures = rs->world().textures().size();
        c.instances = rs->world().instances().size();
    }
    malloc_trim(0);
    // Counts bytes in live allocations, so memory already freed but still held by the allocator
    // does not look like growth.
    c.heapMB = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    return c;
}

// The condition is tested before each step, so one that already holds costs no frame. A wait that
// runs out of frames returns just like one that succeeded.
void stepUntil(launcher::Game& game, const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) game.stepFrame();
}

void stepSeconds(launcher::Game& game, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) game.stepFrame();
}

void press(const char* path) {
    if (!engine::press(path)) {
        std::fprintf(stderr, "bench_garage: cannot press %s\n", path);
        // Ends the run at once, since after a missed press the later counts would describe some
        // other state of the game.
        std::exit(1);
    }
}

// One trip as a player makes it: PLAY, pause, GARAGE, and on until the garage has settled again.
void roundTrip(launcher::Game& game) {
    engine::Engine& e = game.engine();
    press("/HUDS/Huds/MenuDefault/Play");
    stepUntil(game, [] { return GameController::inGame; });
    stepSeconds(game, 0.5f);
    press("/HUDS/Huds/GameHUD/PauseButton");
    stepSeconds(game, 0.2f);
    press("/HUDS/Huds/MenuPause/Garage");
    // Seeing LoadingScene first matters: a GameScene still active from before the press would
    // satisfy the second wait immediately, and the count would come too early.
    stepUntil(game, [&] { return e.scenes().activeSceneName() == "LoadingScene"; });
    stepUntil(game, [&] { return e.scenes().activeSceneName() == "GameScene"; });
    stepSeconds(game, 2.5f);
}

}  // namespace

int main(int argc, char** argv) {
    // At least two trips, because the first is the baseline and the growth per trip divides by
    // trips - 1. Text that is not a number reads as 0 and so becomes 2.
    const int trips = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("haulier-bench-garage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefs);
    engine::Resources::setRoots(engine::Resources::defaultRoots(argv[0]));
    launcher::LaunchOptions options;
    options.headless = true;
    options.scene = "GameScene";
    options.prefsDir = prefs;
    options.logLevel = engine::LogLevel::Error;
    nlohmann::json out;
    {
        // The inner block destroys the game before its preferences folder is removed below.
        launcher::Game game(options);
        if (!game.start()) return 1;
        stepSeconds(game, 2.5f);
        roundTrip(game);  // the first trip fills the caches that live for the whole run
        const Counts first = count(game.engine());
        Counts last = first;
        int tripsWithOtherCounts = 0;
        // Starts at 1 because the baseline trip is already done: 50 trips give 49 comparisons.
        for (int t = 1; t < trips; ++t) {
            roundTrip(game);
            last = count(game.engine());
            // Compares with the first trip, not the previous one, so a count that shifts once and
            // stays there is tallied on every later trip.
            if (!(last == first)) ++tripsWithOtherCounts;
        }
        // Scaling before rounding sets the decimals kept: two for megabytes and percent, one for
        // kilobytes per trip. Growth from 200 to 201 MB over 50 trips gives 0.5 percent and 1024 /
        // 49, or 20.9 KB a trip.
        out = {{"trips", trips},
               {"handles_first", first.handles},
               {"handles_last", last.handles},
               {"components_first", first.components},
               {"components_last", last.components},
               {"meshes_first", first.meshes},
               {"meshes_last", last.meshes},
               {"textures_first", first.textures},
               {"textures_last", last.textures},
               {"instances_first", first.instances},
               {"instances_last", last.instances},
               {"trips_with_other_counts", tripsWithOtherCounts},
               {"heap_first_mb", std::round(first.heapMB * 100.0) / 100.0},
               {"heap_last_mb", std::round(last.heapMB * 100.0) / 100.0},
               {"heap_growth_percent", std::round((last.heapMB / first.heapMB - 1.0) * 10000.0) / 100.0},
               {"heap_growth_per_trip_kb", std::round((last.heapMB - first.heapMB) * 1024.0 / (trips - 1) * 10.0) / 10.0}};
    }
    std::filesystem::remove_all(prefs);
    std::printf("%s\n", out.dump().c_str());
    // Differing counts do not change the exit status; they show only in the JSON figures.
    return 0;
}
