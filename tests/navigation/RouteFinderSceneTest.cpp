/*
 * Runs the route finder inside a headless engine, from a network file on disk to the line the
 * renderer receives. A test writes the network, loads the scene that reads it, places the truck,
 * begins a mission and then steps frames, moving the truck by hand between them. That order
 * matters: the finder takes the network over when it awakes, and the route is computed when the
 * mission begins. Waypoints are stored in a fixed frame while the truck lives in the scene frame,
 * and VXGameManager::offset is the difference between the two. This offset and the finder's path
 * are static, so the fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "gameplay/VXGameManager.h"
#include "navigation/NavigationSceneBuilder.h"
#include "navigation/NetworkBuilder.h"
#include "navigation/NetworkFile.h"
#include "navigation/PathFinder.h"
#include "navigation/VXBezier.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/RenderSystem.h"

namespace navigation {
namespace {

using engine::GameObject;
using glm::vec3;

// Straight chain 0 -> 1 -> ... through the positions.
std::vector<WaypointListItem> chain(const std::vector<vec3>& positions) {
    std::vector<testing::Link> links;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The last point gets -1, which ends the chain: three positions give the links 1, 2 and
        // -1.
        links.push_back({i + 1 < positions.size() ? static_cast<int>(i) + 1 : -1});
    }
    return testing::makeNetwork(positions, links);
}

// Twelve waypoints 40 m apart along +z from `origin`, waypoint 5 bending out and back on a curve of
// ten segments: 11 straight points + 10 curve samples = 21 route points.
std::vector<WaypointListItem> roadWithACurve(vec3 origin) {
    std::vector<vec3> positions;
    for (int i = 0; i < 12; ++i) positions.push_back(origin + vec3(0, 0, 40.0f * static_cast<float>(i)));
    std::vector<WaypointListItem> network = chain(positions);
    WaypointListItem& w = network[5];
    w.bezier = true;
    // The curve belongs to the waypoint where it starts. It runs from z = 200 to z = 240 relative
    // to the origin, and its inner control points, 15 m out at z = 210 and z = 230, pull it
    // towards +x. It has to end exactly on waypoint 6 for the route to stay connected.
    w.positionsBezier = VXBezier::CalculateCubicBezierPoint(10, w.position, w.position + vec3(15, 0, 10),
                                                            network[6].position + vec3(15, 0, -10), network[6].position);
    return network;
}

// A headless engine with a null renderer, the network written where the resource store finds it,
// and a scene built by the route finder builder.
class RouteFinderScene : public ::testing::Test {
protected:
    RouteFinderScene() {
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        engine::Log::clear();
        VXGameManager::offset = vec3(0.0f);
        // The process id and the test name keep directories apart when several tests run at the
        // same time.
        dir_ = std::filesystem::temp_directory_path() /
               ("haulier_routefinder_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "world");
        // The roots are process-wide, so the old ones are kept before they are replaced and the
        // destructor can put them back.
        savedRoots_ = engine::Resources::roots();
        engine::Resources::setRoots({dir_});
        // The builder runs when the scene is loaded, not here, so a test can still write its
        // network file after the fixture is constructed.
        engine.scenes().registerScene({"RouteScene", 0, [](engine::Scene&) { buildRouteFinder(engine::world()); }, {}});
    }
    ~RouteFinderScene() override {
        engine::Resources::setRoots(savedRoots_);
        std::filesystem::remove_all(dir_);
        VXGameManager::offset = vec3(0.0f);
        PathFinder::path.clear();
        engine::Log::clear();
    }

    // ASSERT macros return from the function they stand in, so helpers that use them must return
    // void.
    void writeNetwork(const std::vector<WaypointListItem>& network) {
        ASSERT_TRUE(saveNetworkFile((dir_ / "world" / "network.json").string(), network));
    }
    // Overwrites finder and truck, so after a second load the tests work on the new scene's
    // objects. A finder pointer copied from an earlier load must not be used any more, because
    // that object is gone.
    void loadScene() {
        engine.scenes().loadSceneNow("RouteScene");
        finder = engine.world().findObjectOfType<PathFinder>();
        ASSERT_NE(finder, nullptr);
        truck = engine.world().createObject("Truck");
    }
    // Takes scene coordinates, that is, the stored position minus the offset. The default heading
    // is +z, the direction in which the test roads run.
    void place(vec3 scenePosition, vec3 forward = {0, 0, 1}) {
        truck->transform().setPosition(scenePosition);
        truck->transform().setRotation(engine::math::lookRotation(forward));
    }
    void frame() { engine.stepHeadless(); }

    // The line as the renderer got it, in the scene frame.
    std::vector<vec3> drawnLine() {
        std::vector<vec3> out;
        int lines = 0;
        render.world().lines().forEach([&](auto, const engine::LineRenderer& l) {
            ++lines;
            out = l.points;
        });
        // The loop keeps the points of the last line it visits, so the result is meaningful just
        // when there is exactly one line.
        EXPECT_EQ(lines, 1);
        return out;
    }
    bool lineVisible() {
        // Starts as false, so a renderer without a line counts as not visible.
        bool visible = false;
        render.world().lines().forEach([&](auto, const engine::LineRenderer& l) { visible = l.visible; });
        return visible;
    }
    const RouteGuidance& guidance() const { return finder->guidance(); }

    engine::Engine engine;
    // Members are constructed in declaration order and destroyed in reverse. The render system is
    // built on the engine and therefore has to stay below it.
    engine::RenderSystem render{engine, std::make_unique<engine::NullRenderer>()};
    PathFinder* finder = nullptr;
    GameObject* truck = nullptr;

private:
    std::filesystem::path dir_;
    std::vector<std::filesystem::path> savedRoots_;
};

// Follows one route from start to end and checks on every frame that progress goes one way.
TEST_F(RouteFinderScene, RouteAtMissionStartIsConsumedAsTheTruckDrives) {
    const std::vector<WaypointListItem> network = roadWithACurve(vec3(0.0f));
    writeNetwork(network);
    loadScene();
    ASSERT_EQ(PathFinder::path.size(), network.size()) << "the network moved in when the finder awoke";
    EXPECT_TRUE(finder->waypointList.empty());
    ASSERT_TRUE(finder->lineRenderer);
    EXPECT_EQ(finder->lineRenderer->gameObject().name(), "LineRenderer");

    place({0, 0, -5});
    finder->beginMission(0, 11, truck);
    ASSERT_EQ(finder->correctedPath.size(), 21u);
    // The minimap gets one point more than the route, because the last point passed is put in
    // front: 1 + 21 = 22.
    EXPECT_EQ(guidance().minimapPoints.size(), 22u);
    frame();
    const float h = guidance().lineHeight;
    EXPECT_GT(h, 0.0f);
    {
        const auto& line = finder->lineRenderer->positions;
        ASSERT_EQ(line.size(), 21u) << "lastPoint and the first 20 route points";
        EXPECT_EQ(line[0], vec3(0, h, 0));
        // Index 0 holds lastPoint, so line index 20 pairs with route index 19.
        EXPECT_EQ(line[20], finder->correctedPath[19].position + vec3(0, h, 0));
    }

    // Drive the route: head for the next route point at 1 m a frame (about 220 km/h at 60 Hz).
    std::size_t remaining = finder->correctedPath.size();
    int lastWaypoint = PathFinder::lastWaypoint;
    float totalKm = guidance()._TotalDistance;
    // The route is ten straight legs of 40 m plus a curve shorter than 57 m, and the truck starts
    // 5 m before it. That is under 462 m, so 600 frames leave more than 130 in which the truck has
    // already arrived and the last point must still hold.
    for (int f = 0; f < 600; ++f) {
        const vec3 target = finder->correctedPath.front().position;
        const vec3 to = target - truck->transform().position();
        // A step is cut to the distance left, so the truck doesn't overshoot its target. Within 1
        // mm of it the truck stays put, which avoids a division by a length near zero.
        if (glm::length(to) > 1e-3f) place(truck->transform().position() + to / glm::length(to) * std::min(1.0f, glm::length(to)), to);
        frame();
        ASSERT_LE(finder->correctedPath.size(), remaining) << "frame " << f;
        ASSERT_GE(PathFinder::lastWaypoint, lastWaypoint) << "frame " << f;
        ASSERT_LE(guidance()._TotalDistance, totalKm + 1e-6f) << "frame " << f;
        ASSERT_LE(finder->lineRenderer->positions.size(), 21u);
        ASSERT_EQ(guidance().minimapPoints.size(), finder->correctedPath.size() + 1);
        // Updated after the checks, so each frame is compared with the one before it. A re-route
        // would show up here as a route that grows again.
        remaining = finder->correctedPath.size();
        lastWaypoint = PathFinder::lastWaypoint;
        totalKm = guidance()._TotalDistance;
    }
    EXPECT_EQ(guidance().routeComputations(), 1) << "following the route never re-routes";
    ASSERT_EQ(finder->correctedPath.size(), 1u) << "the last point is never consumed";
    EXPECT_EQ(finder->correctedPath[0].waypointIndex, 11);
    EXPECT_EQ(PathFinder::lastWaypoint, 10);
    EXPECT_FLOAT_EQ(guidance()._TotalDistance, 0.0f);
    // What is left is the start of the line and the final waypoint.
    EXPECT_EQ(finder->lineRenderer->positions.size(), 2u);

    // Toggled off and on again, as the HUD's route button does.
    EXPECT_TRUE(lineVisible());
    finder->ToogleLineRenderer();
    // lineVisible reads the renderer's own line, so a frame is stepped between the toggle and the
    // check.
    frame();
    EXPECT_FALSE(lineVisible());
    finder->ToogleLineRenderer();
    frame();
    EXPECT_TRUE(lineVisible());

    // A truck removed mid-drive stops the guidance without harm.
    truck->destroy();
    // The finder was given this truck by beginMission and keeps updating after its destruction.
    for (int f = 0; f < 3; ++f) frame();
    EXPECT_EQ(guidance().routeComputations(), 1);
}

TEST_F(RouteFinderScene, LineStartSlidesOnTheDrawnLine) {
    writeNetwork(chain({{0, 0, 0}, {0, 0, 50}, {0, 0, 200}}));
    loadScene();
    place({0, 0, -10});
    finder->beginMission(0, 2, truck);
    frame();  // within 10 m: advance, maxDistance 60 and fromToMagnitude 50
    ASSERT_FLOAT_EQ(guidance().maxDistance, 60.0f);
    place({0, 0, 15});  // 35 m to go: halfway from the point passed to the next one
    frame();
    const std::vector<vec3> drawn = drawnLine();
    ASSERT_EQ(drawn.size(), 3u);
    // The start moves by (maxDistance - distance) / fromToMagnitude along the leg: (60 - 35) / 50
    // = 0.5, which on the leg from z = 0 to z = 50 is z = 25.
    EXPECT_NEAR(glm::length(drawn[0] - vec3(0, guidance().lineHeight, 25)), 0.0f, 1e-3f);
}

TEST_F(RouteFinderScene, StrayingReroutesBeyond100MetresInEitherFrame) {
    // The same drive with the network stored far from the scene origin: distances are taken in the
    // scene, so a component that forgot the offset would re-route at once or never.
    for (vec3 offset : {vec3(0.0f), vec3(4500.0f, 0.0f, -2700.0f)}) {
        writeNetwork(chain({offset + vec3(0, 0, 0), offset + vec3(0, 0, 100), offset + vec3(0, 0, 200)}));
        loadScene();
        // Set before the truck is placed and the mission begins, so that the stored points fall on
        // the same scene positions in both passes.
        VXGameManager::offset = offset;
        place({0, 0, 0});
        finder->beginMission(0, 2, truck);
        frame();  // at the first point: advance, maxDistance 100 from the truck
        ASSERT_FLOAT_EQ(guidance().maxDistance, 100.0f) << offset.x;

        place({0, 0, -100});  // 200 m from the next point: exactly 100 beyond maxDistance
        // Several frames, so that a re-route repeated on each of them would show in the count.
        for (int f = 0; f < 5; ++f) frame();
        EXPECT_EQ(guidance().routeComputations(), 1) << "no re-route at 100 m, offset " << offset.x;

        place({0, 0, -101});
        for (int f = 0; f < 5; ++f) frame();
        // The truck is now 201 m from the next point, 101 beyond maxDistance. The count starts
        // afresh with each load, since the finder is a new one.
        EXPECT_EQ(guidance().routeComputations(), 2) << "one re-route at 101 m, offset " << offset.x;
        EXPECT_EQ(finder->finalPath.front(), 0);
        VXGameManager::offset = vec3(0.0f);
    }
}

TEST_F(RouteFinderScene, WorldShiftLeavesTheLineInPlaceAroundTheTruck) {
    writeNetwork(roadWithACurve(vec3(0.0f)));
    loadScene();
    place({0, 0, -5});
    finder->beginMission(0, 11, truck);
    for (int f = 0; f < 120; ++f) {  // up to the curve, so the line bends and its start slides
        // 120 steps of 1 m take the truck from z = -5 to z = 115.
        place(truck->transform().position() + vec3(0, 0, 1));
        frame();
    }
    const std::vector<vec3> storedBefore = finder->lineRenderer->positions;
    const vec3 truckBefore = truck->transform().position();
    std::vector<vec3> relativeBefore;
    // Kept relative to the truck, because the shift changes scene coordinates but must not change
    // what surrounds the truck.
    for (vec3 p : drawnLine()) relativeBefore.push_back(p - truckBefore);
    const float distanceBefore = guidance().distance;
    const std::size_t remainingBefore = finder->correctedPath.size();

    // The world streamer's shift: the truck goes to (150, y, 150) and the offset grows by as much.
    const vec3 shift = truckBefore - vec3(150.0f, truckBefore.y, 150.0f);
    // The shift is (-150, 0, -35), so the truck goes from (0, 0, 115) to (150, 0, 150) while scene
    // position plus offset stays the same. Both must change before the next frame; a frame in
    // between would see the truck jump by about 154 m.
    VXGameManager::offset += shift;
    truck->transform().setPosition(truckBefore - shift);
    frame();

    const vec3 truckAfter = truck->transform().position();
    const std::vector<vec3> drawnAfter = drawnLine();
    ASSERT_EQ(drawnAfter.size(), relativeBefore.size());
    for (std::size_t i = 0; i < drawnAfter.size(); ++i) {
        EXPECT_NEAR(glm::length(drawnAfter[i] - truckAfter - relativeBefore[i]), 0.0f, 1e-3f) << "point " << i;
    }
    EXPECT_EQ(finder->lineRenderer->positions, storedBefore) << "the drawer keeps the stored frame";
    EXPECT_NEAR(guidance().distance, distanceBefore, 1e-3f);
    EXPECT_EQ(finder->correctedPath.size(), remainingBefore) << "a shift neither advances nor re-routes";
    EXPECT_EQ(guidance().routeComputations(), 1);
}

TEST_F(RouteFinderScene, SecondLoadReplacesTheNetworkAndForgetsTheDrive) {
    writeNetwork(chain({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}));
    loadScene();
    place({0, 0, 0});
    finder->beginMission(0, 2, truck);
    frame();
    ASSERT_EQ(PathFinder::lastWaypoint, 0);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    const engine::Ref<PathFinder> first(finder);

    // Back to the garage: the scene is built again from the (here regenerated) network file.
    const std::vector<WaypointListItem> next = chain({{5, 0, 0}, {5, 0, 30}, {5, 0, 60}, {5, 0, 90}});
    // Differs from the first network in both length and x, so leftovers can be told apart:
    // appending would give 7 waypoints instead of 4.
    writeNetwork(next);
    loadScene();
    EXPECT_FALSE(first) << "the first scene's finder is gone";
    ASSERT_EQ(PathFinder::path.size(), next.size()) << "replaced, not appended behind the first copy";
    for (std::size_t i = 0; i < next.size(); ++i) EXPECT_EQ(PathFinder::path[i].position, next[i].position) << i;
    EXPECT_EQ(PathFinder::lastWaypoint, -1) << "nothing passed yet on the new network";
    EXPECT_FALSE(guidance().initialized);
    EXPECT_TRUE(finder->correctedPath.empty());

    for (int f = 0; f < 3; ++f) frame();
    EXPECT_EQ(guidance().routeComputations(), 0) << "no guidance before a mission is set up";
    place({5, 0, -5});
    finder->beginMission(0, 3, truck);
    EXPECT_EQ(finder->finalPath, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RouteFinderScene, MissingOrBrokenNetworkIsLoggedAndTheSceneStillRuns) {
    struct Case {
        const char* name;
        const char* contents;  // nullptr: no file at all
        const char* logged;
    };
    // The three cases fail at different stages: opening the file, parsing it, and checking its
    // links. In the last one the sole waypoint links to index 7, which does not exist.
    const Case cases[] = {
        {"missing", nullptr, "world/network.json"},
        {"not json", "{ waypoints: ", "network.json"},
        {"bad link", R"({"format":"haulier-road-network","version":1,"waypoints":[
            {"index":0,"speed":50,"position":[0,0,0],"next":7,"left":-1,"right":-1}]})", "next"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or a message from the previous one could satisfy the check.
        engine::Log::clear();
        const std::filesystem::path file = engine::Resources::roots().front() / "world" / "network.json";
        // Removes the file left by the previous case; when there is none, the call just returns
        // false.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the scene loads.
        if (c.contents) std::ofstream(file) << c.contents;
        loadScene();
        EXPECT_TRUE(engine::Log::contains(c.logged)) << c.name;
        EXPECT_TRUE(PathFinder::path.empty()) << c.name;
        place({0, 0, 0});
        // The mission is begun on an empty network on purpose: neither this call nor the frames
        // after it may produce a route or a line.
        finder->beginMission(0, 1, truck);
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_TRUE(finder->correctedPath.empty()) << c.name;
        EXPECT_TRUE(finder->lineRenderer->positions.empty()) << c.name;
    }
}

}  // namespace
}  // namespace navigation
