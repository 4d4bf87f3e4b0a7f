/*
 * Builds the world's tiles, cities, mountains and traffic light from their templates and checks
 * them against the data files. The tests compare colliders, trigger volumes, sign anchors and lamp
 * directions with the layouts and the road network, using rays or transforms rather than pictures.
 * Others count triangles and materials against a budget and print build times, which are reported
 * but not limited. Where a loop over data could pass by finding nothing, several tests also check
 * how many items were visited.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "WorldContentFixture.h"
#include "navigation/LaneGeometry.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

// The duration is held as a double, so fractions of a millisecond survive; pooled copies can take
// less than one.
double millisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Sums the triangles of the meshes under `root` and checks on the way that each renderer has a
// mesh with finite bounds. The caller's `materials` set is added to, not cleared, so several calls
// can share one set. The checks are EXPECTs because gtest's ASSERT cannot be used in a function
// that returns a value.
int triangles(GameObject* root, std::set<std::uint32_t>* materials = nullptr) {
    std::vector<MeshRenderer*> rs;
    root->getComponentsInChildren<MeshRenderer>(rs, true);
    int n = 0;
    for (MeshRenderer* r : rs) {
        const MeshEntry* e = RenderSystem::current()->world().mesh(r->mesh);
        EXPECT_NE(e, nullptr) << root->name() << "/" << r->gameObject().name() << " draws no mesh";
        // A missing mesh has already been recorded as a failure; skipping it lets the remaining
        // renderers be checked too.
        if (!e) continue;
        n += static_cast<int>(e->data.triangleCount());
        EXPECT_TRUE(std::isfinite(e->bounds.radius) && std::isfinite(e->bounds.centre.x) && std::isfinite(e->bounds.centre.y))
            << root->name() << "/" << r->gameObject().name() << " has vertices that are not numbers";
        if (materials) materials->insert(r->sharedMaterial.index);
    }
    return n;
}

}  // namespace

TEST_F(WorldContentFixture, EveryTemplateTheWorldNamesExistsAndBuilds) {
    ASSERT_FALSE(data().cells.empty()) << "world/cells.json did not load";
    // Many cells share a template, and the set reduces them to one test per path.
    std::set<std::string> paths;
    for (const auto& c : data().cells)
        if (!c.prefabName.empty()) paths.insert("Pistas/" + c.prefabName);
    // Layouts are added as well as the cells' names, so a tile that no cell uses is still built.
    for (const auto& t : data().tiles) paths.insert("Pistas/" + t.name);
    for (const auto& c : data().cities) paths.insert("Cidades/" + c.prefabName);
    for (const auto& m : data().mountainNames) paths.insert("Montanhas/" + m);
    paths.insert("TrafficLight");
    EXPECT_EQ(data().cities.size(), 11u);
    EXPECT_GE(data().mountainNames.size(), 5u);
    for (const std::string& path : paths) {
        // Stops at the first missing path, since there is nothing to instantiate or measure for
        // it.
        ASSERT_TRUE(Templates::has(path)) << path;
        const auto t0 = std::chrono::steady_clock::now();
        // The path is instantiated twice in a row: the first time may include building the
        // template, the second shows the cost of a copy.
        GameObject* first = Templates::instantiate(engine.world(), path);
        const double firstMs = millisecondsSince(t0);
        const auto t1 = std::chrono::steady_clock::now();
        GameObject* again = Templates::instantiate(engine.world(), path);
        const double againMs = millisecondsSince(t1);
        ASSERT_NE(first, nullptr) << path;
        ASSERT_NE(again, nullptr) << path;
        std::printf("[ instantiate ] %-26s first %7.2f ms, pooled copy %6.2f ms, %6d triangles\n", path.c_str(), firstMs, againMs,
                    triangles(first));
        // Both copies are removed before the next path, so the scene does not grow to hold every
        // template at once.
        engine.world().destroy(first);
        engine.world().destroy(again);
        engine.stepFrames(1);
    }
}

// A tile placed in every rotation: a ray down at each waypoint of its centre lines, and at the
// edges of its lanes, lands on a "Road" collider; the road-check volumes cover the same points.
TEST_F(WorldContentFixture, RoadCollidersAndRoadVolumesCoverEveryLane) {
    // One tile in one rotation. `layout` points into the fixture's data, which must stay unchanged
    // while the list is in use.
    struct Placed {
        const content::world::TileLayout* layout;
        glm::vec3 at;
        float yaw;
    };
    std::vector<Placed> placed;
    float x = 0;
    for (const auto& t : data().tiles)
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            // Placements stand 400 m apart, wider than the 300 m cell grid, so that a ray for one
            // tile does not meet its neighbour. The four turns of the first layout stand at x = 0,
            // 400, 800 and 1200, and the second layout starts at 1600.
            placed.push_back({&t, {x, 0, 5000.0f}, yaw});
            ASSERT_NE(place("Pistas/" + t.name, placed.back().at, yaw), nullptr);
            x += 400.0f;
        }
    engine.stepFrames(2);
    // Layer numbers become bit masks. Separate masks keep the surface rays from stopping at a road
    // volume, and the volume rays from stopping at the road.
    const std::uint32_t roadMask = 1u << shared::layers::Road, volumeMask = 1u << shared::layers::RoadVolume;
    int rays = 0;
    for (const Placed& p : placed) {
        const quat q = math::fromEuler({0, p.yaw, 0});
        for (const auto& line : p.layout->centreLines) {
            for (std::size_t k = 0; k < line.points.size(); ++k) {
                const glm::vec3 a = line.points[k];
                // The last point has no successor, so its direction comes from the segment before
                // it. With three points, k = 2 takes point 1 and uses a - b, which still runs
                // along the line and keeps the right-hand side the same.
                const glm::vec3 b = line.points[k + 1 < line.points.size() ? k + 1 : k - 1];
                const glm::vec3 dir = k + 1 < line.points.size() ? b - a : a - b;
                const glm::vec3 right = navigation::lanes::rightDirection({0, 0, 0}, dir);
                // The centre line itself comes first, then two points for each lane. A lane
                // centred 3.5 m to the right is probed at 2.3 m and 4.7 m.
                std::vector<float> offsets = {0.0f};
                for (int lane : navigation::lanes::laneNumbers(line.lanes)) {
                    const float o = navigation::lanes::laneOffset(line.lanes, line.laneDistance, lane);
                    offsets.push_back(o - 1.2f);  // a truck's width about the lane centre
                    offsets.push_back(o + 1.2f);
                }
                for (float o : offsets) {
                    const glm::vec3 local = a + right * o;
                    // Offsets are worked out in the tile's own frame and only then turned and
                    // moved, so the same local point is tested in all four rotations.
                    const glm::vec3 world = p.at + q * local;
                    ++rays;
                    // Starts 3 m above the waypoint and reaches 7 m below it, so a surface at the
                    // wrong height is still found and then reported by the height check.
                    auto hit = physics.raycast(world + glm::vec3(0, 3, 0), {0, -1, 0}, 10.0f, roadMask);
                    // This has to be an ASSERT, as the hit is dereferenced right after it.
                    ASSERT_TRUE(hit.has_value()) << p.layout->name << " yaw " << p.yaw << " at local " << local.x << ", " << local.z;
                    EXPECT_TRUE(hit->collider->compareTag("Road")) << p.layout->name;
                    EXPECT_NEAR(hit->point.y, world.y, 0.35f) << p.layout->name << " drawn surface and waypoint height differ";
                    // The exact comparison works because the first offset is a literal zero. The
                    // volume is thus tested on the centre line, not across the lanes.
                    if (o == 0.0f) {
                        // The ray starts 12 m up and is 12 m long, so it ends at the waypoint's
                        // height; a volume lying wholly below the road would not be found.
                        auto vol = physics.raycast(world + glm::vec3(0, 12.0f, 0), {0, -1, 0}, 12.0f, volumeMask, true);
                        EXPECT_TRUE(vol.has_value()) << p.layout->name << " has no road volume at " << local.x << ", " << local.z;
                    }
                }
            }
        }
    }
    // Guards against layouts without centre lines, for which the loops above would pass without
    // casting a ray.
    EXPECT_GT(rays, 1000);
}

// Checks tags and layers through the same kind of physics queries that a truck would depend on.
// The station is turned by 90 degrees, so its volumes are found only if their positions follow the
// tile's rotation.
TEST_F(WorldContentFixture, FuelVolumesAndTunnelSurfacesCarryTheirTags) {
    GameObject* station = place("Pistas/FillingStation", {0, 0, 0}, 90.0f);
    GameObject* tunnel = place("Pistas/Tunnel", {1000, 0, 0});
    GameObject* plain = place("Pistas/MotorwayStraight", {2000, 0, 0});
    engine.stepFrames(2);
    const auto* layout = data().tile("FillingStation");
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->fuelVolumes.size(), 2u);
    int fuel = 0;
    // The search covers the whole scene, so a Fuel tag on the tunnel or the plain motorway would
    // also raise the count above 2.
    for (GameObject* o : engine.world().findAllWithTag("Fuel")) {
        ++fuel;
        EXPECT_EQ(o->layer(), shared::layers::Fuel);
        EXPECT_TRUE(o->getComponent<BoxCollider>()->isTrigger);
    }
    EXPECT_EQ(fuel, 2);
    for (const auto& v : layout->fuelVolumes) {
        const glm::vec3 at = station->transform().transformPoint(v.position);
        // Fuel volumes are triggers, and the final `true` lets the ray report them. It runs from
        // 10 m above the volume's position to 2 m below it.
        auto hit = physics.raycast(at + glm::vec3(0, 10, 0), {0, -1, 0}, 12.0f, 1u << shared::layers::Fuel, true);
        ASSERT_TRUE(hit.has_value());
        EXPECT_TRUE(hit->collider->compareTag("Fuel"));
    }
    // The tunnel rain check: a ray from 100 m above the road inside the tunnel meets "Tunel" first,
    // and outside tunnels it does not.
    for (float z : {-120.0f, 0.0f, 120.0f}) {
        // No layer mask is given, so whatever lies highest under the start point counts, and that
        // must be the tunnel rather than the road beneath it.
        auto hit = physics.raycast(tunnel->transform().transformPoint({3.5f, 100, z}), {0, -1, 0}, 1000.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_TRUE(hit->collider->compareTag("Tunel")) << z;
    }
    auto open = physics.raycast(plain->transform().transformPoint({3.5f, 100, 0}), {0, -1, 0}, 1000.0f);
    // Without a hit the missing tag would prove nothing, so the ray must meet something first.
    ASSERT_TRUE(open.has_value());
    EXPECT_FALSE(open->collider->compareTag("Tunel"));
}

// Sign anchors are numbered from 0 without gaps. A layout with three signs must give Placa0 to
// Placa2, and Placa3 must not exist.
TEST_F(WorldContentFixture, SignAnchorsMatchTheSlotsAndTheTrafficLightHasItsLamps) {
    for (const auto& t : data().tiles) {
        GameObject* tile = place("Pistas/" + t.name, {0, -700, 0});
        ASSERT_NE(tile, nullptr);
        for (std::size_t k = 0; k < t.signs.size(); ++k) {
            Transform* sign = tile->transform().find("Placa" + std::to_string(k));
            ASSERT_NE(sign, nullptr) << t.name << " sign " << k;
            // Compared in the tile's local frame, so the height at which the tile was placed does
            // not matter.
            EXPECT_NEAR(glm::length(sign->localPosition() - t.signs[k].position), 0.0f, 1e-3f);
        }
        EXPECT_EQ(tile->transform().find("Placa" + std::to_string(t.signs.size())), nullptr);
        engine.world().destroy(tile);
        engine.stepFrames(1);
    }
    GameObject* post = Templates::instantiate(engine.world(), "TrafficLight");
    ASSERT_NE(post, nullptr);
    Transform* lamps = post->transform().child(0);
    ASSERT_EQ(lamps->childCount(), 3);
    // The lamps are checked by child index, and the order is red, green, yellow. Adding or sorting
    // children of this object breaks the test even when the names are right.
    EXPECT_EQ(lamps->child(0)->gameObject().name(), "Red");
    EXPECT_EQ(lamps->child(1)->gameObject().name(), "Green");
    EXPECT_EQ(lamps->child(2)->gameObject().name(), "Yellow");
    for (int k = 0; k < 3; ++k) EXPECT_NE(lamps->child(k)->gameObject().getComponent<MeshRenderer>(), nullptr);
    for (const char* m : {"LightRed", "LightYellow", "LightGreen", "LightOff"}) EXPECT_TRUE(content::world::worldMaterial(m)) << m;
    // The lit red lamp must use a shader kind other than Lit.
    EXPECT_NE(render.world().material(content::world::worldMaterial("LightRed"))->kind, ShaderKind::Lit);
}

// Every light shows its lamps to the drivers it holds: turned as the junction places it, the red lamp
// stands out of the post's arm toward a driver arriving at its stop line (they saw the housing's
// back before).
TEST_F(WorldContentFixture, EveryTrafficLightFacesTheDriversItHolds) {
    const auto network = nlohmann::json::parse(*Resources::loadText("world/network.json"));
    const auto places = nlohmann::json::parse(*Resources::loadText("world/places.json"));
    const auto& waypoints = network["waypoints"];
    // One post serves for every light. It is turned but not moved, because the test needs just the
    // lamp's offset from the post and not the junction's position.
    GameObject* post = Templates::instantiate(engine.world(), "TrafficLight");
    ASSERT_NE(post, nullptr);
    Transform* red = post->transform().find("Lamps/Red");
    ASSERT_NE(red, nullptr);
    int checked = 0;
    for (const auto& junction : places["trafficLightJunctions"])
        for (const auto& light : junction["trafficLights"]) {
            const int target = light["targetWaypointIndex"].get<int>();
            // Element 1 of the rotation is the yaw in degrees, taken as the direction in which
            // traffic passes the waypoint.
            const float headingDeg = waypoints[static_cast<std::size_t>(target)]["rotation"][1].get<float>();
            post->transform().setLocalEulerAngles({0.0f, light["rotation"].get<float>(), 0.0f});
            const glm::vec3 heading = math::fromEuler({0.0f, headingDeg, 0.0f}) * math::kForward;
            const glm::vec3 out = red->position() - post->transform().position();
            // The lamp's offset must point against the direction of travel by more than 0.1 m. For
            // a heading of (0, 0, 1), a lamp 0.3 m out along -z gives 0.3 and passes; the same
            // lamp along +z gives -0.3 and fails.
            EXPECT_GT(glm::dot(out, -heading), 0.1f) << "light for waypoint " << target << " turned "
                                                     << light["rotation"].get<float>() << " faces away from its drivers";
            ++checked;
        }
    // An empty junction list would otherwise pass without checking a light.
    EXPECT_GT(checked, 200);
}

// The block the truck sees: 7 x 7 tiles around a city centre plus the city stay within the
// triangle budget and draw with few materials.
TEST_F(WorldContentFixture, SevenBySevenBlockAndCityStayLight) {
    const auto* city = data().city("MUNICH");
    ASSERT_NE(city, nullptr);
    // Picks the cell nearest to the city on the 300 m grid: 449 m from the first cell gives index
    // 1, 451 m gives index 2.
    const int ci = static_cast<int>(std::lround((city->position.x - data().cells.front().position.x) / 300.0f));
    const int cj = static_cast<int>(std::lround((city->position.z - data().cells.front().position.z) / 300.0f));
    int tiles = 0, tileTriangles = 0;
    // Shared by all the tiles and the city, so a material used by many of them counts once.
    std::set<std::uint32_t> materials;
    const auto t0 = std::chrono::steady_clock::now();
    for (int a = -3; a <= 3; ++a)
        for (int b = -3; b <= 3; ++b) {
            const content::world::Cell* c = data().cell(ci + a, cj + b);
            if (!c || c->prefabName.empty()) continue;
            GameObject* t = place("Pistas/" + c->prefabName, c->position - city->position, c->yaw);
            ASSERT_NE(t, nullptr);
            tileTriangles += triangles(t, &materials);
            ++tiles;
        }
    GameObject* built = place("Cidades/MUNICH", {0, 0, 0});
    // Read before the city's triangles are counted. The tiles' counting happens inside their loop
    // and is part of this time.
    const double ms = millisecondsSince(t0);
    const int cityTriangles = triangles(built, &materials);
    std::printf("[ block ] %d tiles %d triangles, city %d triangles, %zu materials, built in %.1f ms\n", tiles, tileTriangles,
                cityTriangles, materials.size(), ms);
    // At most 49 tiles can be placed. This lower bound makes sure the budget below is measured on
    // a real block.
    EXPECT_GT(tiles, 9);
    // The limit grows with the number of tiles placed: a full block of 49 may have just under
    // 68,600 triangles in total.
    EXPECT_LT(tileTriangles, 1400 * tiles) << "about 1000 triangles a tile";
    EXPECT_LT(cityTriangles, 40000);
    EXPECT_LE(materials.size(), 8u);
}

// Built ahead, the first instantiation of a city costs no more than stamping a copy.
TEST_F(WorldContentFixture, PreparedContentInstantiatesWithoutBuilding) {
    // The two timings are printed for comparison and not checked, as they depend on the machine.
    // What can fail here is the instantiation after preparing.
    const auto t0 = std::chrono::steady_clock::now();
    content::world::prepareWorldContent();
    std::printf("[ prepare ] every tile and city built in %.1f ms\n", millisecondsSince(t0));
    const auto t1 = std::chrono::steady_clock::now();
    ASSERT_NE(Templates::instantiate(engine.world(), "Cidades/NUREMBERG"), nullptr);
    std::printf("[ prepare ] first Cidades/NUREMBERG after it: %.2f ms\n", millisecondsSince(t1));
}
