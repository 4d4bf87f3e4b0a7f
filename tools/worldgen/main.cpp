// haulier-worldgen: builds the map, its road network and the packaged data the game reads.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CargoPictures.h"
#include "MapPicture.h"
#include "Missions.h"
#include "NetworkBuilder.h"
#include "Places.h"
#include "WorldLayout.h"
#include "WorldOutput.h"
#include "navigation/NetworkCheck.h"
#include "navigation/NetworkFile.h"
#include "platform/core/Log.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: haulier-worldgen [--seed N] [--out DIR] [--png PATH] [--missions DIR] [--cargo DIR]\n"
                 "  --out DIR       network.json, cells.json, places.json, templates.json\n"
                 "  --png PATH      picture of the whole map\n"
                 "  --missions DIR  the mission texts, DIR/<truck>/<index>.txt\n"
                 "  --cargo DIR     the nine cargo pictures, DIR/<name>.png\n");
}

// The directory must exist before the call. A failed open needs no check of its own: writing to
// such a stream leaves it failed, so the test below catches that too.
bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f.good()) {
        engine::Log::error("worldgen: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace

// Exit status is 2 for a bad command line, 1 for a malformed network or any recorded error, and 0
// otherwise.
int main(int argc, char** argv) {
    std::uint32_t seed = 7;
    std::string outDir, pngPath, missionsDir, cargoDir;
    for (int a = 1; a < argc; ++a) {
        // Takes the argument after the current option and moves a onto it, so the loop's own
        // increment reaches the next option. With "--seed 42 --out d", a goes from 1 to 2 here and
        // the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (a + 1 >= argc) {
                usage();
                // A return would only leave the lambda, so the program is ended directly.
                std::exit(2);
            }
            return argv[++a];
        };
        if (!std::strcmp(argv[a], "--seed")) {
            seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (!std::strcmp(argv[a], "--out")) {
            outDir = value();
        } else if (!std::strcmp(argv[a], "--png")) {
            pngPath = value();
        } else if (!std::strcmp(argv[a], "--missions")) {
            missionsDir = value();
        } else if (!std::strcmp(argv[a], "--cargo")) {
            cargoDir = value();
        } else {
            usage();
            return 2;
        }
    }
    // A seed alone asks for no output, so it counts as a usage error.
    if (outDir.empty() && pngPath.empty() && missionsDir.empty() && cargoDir.empty()) {
        usage();
        return 2;
    }

    // Each step needs the results of those before it. Cells, places, map picture and missions all
    // draw on these same objects, so outputs of one run match each other.
    const worldgen::WorldLayout world = worldgen::layoutWorld(seed);
    const worldgen::BuiltNetwork net = worldgen::buildNetwork(world);
    const worldgen::Places places = worldgen::placeEverything(world, net);
    std::string error;
    // Checked before anything is written, so a malformed network leaves earlier output files
    // untouched.
    if (!navigation::checkNetwork(net.waypoints, error)) {
        engine::Log::error("worldgen: generated network is malformed: " + error);
        return 1;
    }
    // Errors logged during generation do not stop the output, but they do make the run end with
    // status 1.
    bool ok = engine::Log::errorCount() == 0;

    if (!outDir.empty()) {
        std::filesystem::create_directories(outDir);
        // The call stands left of && so that it still runs after an earlier failure; with ok
        // first, one failed file would skip the rest.
        ok = navigation::saveNetworkFile(outDir + "/network.json", net.waypoints) && ok;
        ok = worldgen::writeJsonFile(outDir + "/cells.json", worldgen::cellsToJson(world, net, places)) && ok;
        ok = worldgen::writeJsonFile(outDir + "/places.json", worldgen::placesToJson(world, places)) && ok;
        ok = worldgen::writeJsonFile(outDir + "/templates.json", worldgen::templatesToJson()) && ok;
    }
    if (!pngPath.empty()) ok = worldgen::writeMapPicture(world, net, places, pngPath) && ok;
    if (!missionsDir.empty()) {
        for (const worldgen::Mission& m : worldgen::planMissions(net.waypoints, places.parking)) {
            // Missions of one truck share a directory, and creating it again for the next mission
            // does no harm. Index 3 becomes <truck>/3.txt.
            const std::filesystem::path dir = std::filesystem::path(missionsDir) / m.truck;
            std::filesystem::create_directories(dir);
            ok = writeText(dir / (std::to_string(m.index) + ".txt"), m.text()) && ok;
        }
    }
    if (!cargoDir.empty()) ok = worldgen::writeCargoPictures(cargoDir) && ok;
    // Also catches errors that were logged by a step whose return value did not report them.
    if (engine::Log::errorCount() > 0) ok = false;
    std::printf("haulier-worldgen: seed %u, %zu waypoints, %zu tiles, %zu mountains%s\n", seed, net.waypoints.size(),
                net.tiles.size(), places.mountains.size(), ok ? "" : " (with errors)");
    return ok ? 0 : 1;
}
