// Opens the game headless on its game scene, measures the route between every pair of the
// destination cities with the garage menu's route measurement (one route a frame) and writes the
// table: for each city the others nearest first, then the closest pair.
//   citydistances [output-file]   (default city-distances.txt)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gameplay/MenuController.h"
#include "launcher/Game.h"
#include "launcher/LaunchOptions.h"
#include "navigation/CityDistanceCalculator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "city-distances.txt";
    // The tool sits in tools/citydistances/ of the build tree, the game and its assets two up.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::weakly_canonical(argv[0], ec);
    engine::Resources::setRoots(engine::Resources::defaultRoots(self.parent_path().parent_path().parent_path() / "haulier"));
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "haulier-citydistances";
    std::filesystem::create_directories(prefs);
    launcher::LaunchOptions options;
    options.headless = true;
    options.scene = "GameScene";
    options.prefsDir = prefs;
    launcher::Game game(options);
    if (!game.start()) {
        std::fprintf(stderr, "citydistances: the game did not start\n");
        return 1;
    }
    for (int i = 0; i < 120; ++i) game.stepFrame();  // the garage settles
    engine::World& world = game.engine().world();
    if (!world.findObjectOfType<MenuController>()) {
        std::fprintf(stderr, "citydistances: the game scene has no garage menu\n");
        return 1;
    }
    if (engine::Log::errorCount() > 0) {
        std::fprintf(stderr, "citydistances: the game scene reported errors (see above); nothing measured\n");
        return 1;
    }
    auto* calculator = world.createObject("CityDistanceCalculator")->addComponent<CityDistanceCalculator>();
    calculator->measure = [](const std::string& a, const std::string& b) {
        return MenuController::CalculateMissionDistance(a, b, "");
    };
    calculator->CalcLowestDistance();
    while (!calculator->done) game.stepFrame();
    const std::string table = calculator->table();
    std::ofstream out(file);
    out << table;
    if (!out) {
        std::fprintf(stderr, "citydistances: cannot write %s\n", file.c_str());
        return 1;
    }
    std::fputs(table.c_str(), stdout);
    std::printf("wrote %s\n", file.c_str());
    return 0;
}
