/*
 * Checks that trees and buildings stand where they should, once on mesh data and once through
 * physics. The tree test places each tile and one city, reads the generated meshes back from the
 * render system, recovers the trunks by their bark colour and compares their ends with the ground
 * surface under each axis. The building test places two cities at their stored positions and drops
 * rays on sample points along the lanes, the parking lots and the filling stations. Each placed
 * root is destroyed before the next one is placed.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WorldContentFixture.h"
#include "content/mesh/MeshKit.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

// Goes through the renderers under root and returns the data of the first with this name whose
// mesh the render system knows, or null if there is none. The pointer refers to the render
// system's own entry, so use it before the object is destroyed.
const MeshData* meshOf(GameObject& root, const std::string& child) {
    std::vector<MeshRenderer*> rs;
    root.getComponentsInChildren<MeshRenderer>(rs, true);
    for (MeshRenderer* r : rs)
        if (r->gameObject().name() == child)
            if (const MeshEntry* e = RenderSystem::current()->world().mesh(r->mesh)) return &e->data;
    return nullptr;
}

// A trunk in mesh coordinates: axis holds x and z, bottom and top are heights.
struct Trunk {
    glm::vec2 axis;
    float bottom, top;
};

// Each run of bark-coloured vertices is one tree's trunk.
std::vector<Trunk> trunksOf(const MeshData& m) {
    std::vector<Trunk> out;
    std::size_t i = 0;
    while (i < m.positions.size()) {
        if (m.colours[i] != content::mesh::kBark) {
            ++i;
            continue;
        }
        // The run starts at a bark vertex, so n is at least 1 and the division is sound. Trunks
        // are told apart only by vertices of another colour between them; two bark runs back to
        // back would be read as one. The axis is the mean of the vertices: corners at (1,1),
        // (3,1), (3,3) and (1,3) give (2,2).
        glm::vec2 sum(0.0f);
        float lo = 1e9f, hi = -1e9f;
        std::size_t n = 0;
        for (; i < m.positions.size() && m.colours[i] == content::mesh::kBark; ++i, ++n) {
            sum += glm::vec2(m.positions[i].x, m.positions[i].z);
            lo = std::min(lo, m.positions[i].y);
            hi = std::max(hi, m.positions[i].y);
        }
        out.push_back({sum / static_cast<float>(n), lo, hi});
    }
    return out;
}

// Highest surface of the mesh above p (only triangles of `colour`, when given).
std::optional<float> surfaceAt(const MeshData& m, glm::vec2 p, std::optional<glm::vec4> colour = std::nullopt) {
    std::optional<float> best;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        // The first corner's colour stands for the whole triangle.
        if (colour && m.colours[ia] != *colour) continue;
        const glm::vec3 a = m.positions[ia], b = m.positions[ib], c = m.positions[ic];
        // The triangle is laid flat on x and z; p.y therefore holds a z.
        const glm::vec2 v0(b.x - a.x, b.z - a.z), v1(c.x - a.x, c.z - a.z), v2(p.x - a.x, p.y - a.z);
        const float den = v0.x * v1.y - v1.x * v0.y;
        // A triangle standing upright has no area in plan and no single height at p.
        if (std::fabs(den) < 1e-8f) continue;
        // u and v are the shares of b and c at p. With a = (0,0,0), b = (4,1,0), c = (0,2,4) and p
        // = (1,1), den is 16, u and v are both 0.25, and the height is 0.25 * 1 + 0.25 * 2 = 0.75.
        const float u = (v2.x * v1.y - v1.x * v2.y) / den, v = (v0.x * v2.y - v2.x * v0.y) / den;
        // The small slack keeps a point on an edge shared by two triangles from being missed by
        // both.
        if (u < -1e-4f || v < -1e-4f || u + v > 1.0f + 1e-4f) continue;
        const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
        if (!best || y > *best) best = y;
    }
    return best;
}

}  // namespace

// Every trunk meets the ground it stands on: none floats above a slope, none is buried under it.
TEST_F(WorldContentFixture, TreeTrunksReachTheGroundOnFlatAndSloping) {
    struct Case {
        std::string path, ground;
        std::optional<glm::vec4> groundColour;
    };
    std::vector<Case> cases;
    for (const auto& t : data().tiles) cases.push_back({"Pistas/" + t.name, "Ground", std::nullopt});
    // The clock tower's hill: trees on the landmark's own green slope.
    cases.push_back({"Cidades/GRAZ", "Landmark", glm::vec4(80 / 255.0f, 110 / 255.0f, 62 / 255.0f, 1.0f)});
    int checked = 0, sloped = 0;
    for (const Case& c : cases) {
        GameObject* root = place(c.path, {0, 0, 0});
        ASSERT_NE(root, nullptr) << c.path;
        const MeshData* ground = meshOf(*root, c.ground);
        ASSERT_NE(ground, nullptr) << c.path;
        for (const char* part : {"Trees", "Landmark"}) {
            const MeshData* trees = meshOf(*root, part);
            if (!trees) continue;
            for (const Trunk& t : trunksOf(*trees)) {
                const auto y = surfaceAt(*ground, t.axis, c.groundColour);
                if (!y) continue;  // beside the hill: on the city's flat ground
                ++checked;
                // Ground above 1 m counts as sloped, which shows that raised trees were tested and
                // not only those on flat land.
                if (*y > 1.0f) ++sloped;
                // On ground at 3 m the trunk must start no higher than 3.02 and end no lower than
                // 4. Starting below the surface is allowed, as on a slope.
                EXPECT_LE(t.bottom, *y + 0.02f) << c.path << ": trunk at " << t.axis.x << ", " << t.axis.y << " floats";
                EXPECT_GE(t.top, *y + 1.0f) << c.path << ": trunk at " << t.axis.x << ", " << t.axis.y << " is buried";
            }
        }
        engine.world().destroy(root);
        engine.stepFrames(1);
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(sloped, 10) << "trees on the pass and the hill were checked";
}

// Buildings are solid on the scenery layer with no "Road" tag, and none stands on a lane of the
// road network, on a parking spot or at a filling station.
TEST_F(WorldContentFixture, CityBuildingsAreSolidSceneryOffTheLanesAndLots) {
    const auto network = nlohmann::json::parse(*Resources::loadText("world/network.json"));
    const auto places = nlohmann::json::parse(*Resources::loadText("world/places.json"));
    auto vec = [](const nlohmann::json& j) { return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()); };
    const auto& waypoints = network["waypoints"];
    for (const char* name : {"MUNICH", "VENICE"}) {
        const auto* city = data().city(name);
        ASSERT_NE(city, nullptr);
        // Waypoints and places are compared with the buildings in world coordinates, so the city
        // has to stand at its stored position.
        GameObject* root = place(std::string("Cidades/") + name, city->position);  // the stored frame
        ASSERT_NE(root, nullptr);
        engine.stepFrames(1);
        std::vector<MeshCollider*> colliders;
        root->getComponentsInChildren<MeshCollider>(colliders, true);
        std::size_t walls = 0;
        for (MeshCollider* c : colliders) {
            if (c->gameObject().layer() != shared::layers::Scenery) continue;
            EXPECT_FALSE(c->isTrigger) << name;
            EXPECT_FALSE(c->compareTag("Road")) << name << ": the road check must not take a wall for road";
            // Adds one for every 36 indices, dropping the remainder, and nothing for a collider
            // without a mesh: 7236 indices add 201.
            walls += c->mesh ? c->mesh->indices.size() / 36 : 0;
        }
        EXPECT_GT(walls, 200u) << name << ": every building has its walls";
        // What the truck and the camera meet: a ray down onto the point hits a wall on the scenery layer.
        auto blocked = [&](glm::vec3 p, float grow) {
            // Casts at the point and at grow metres to each of its four sides; one hit is enough.
            // The rays run from 200 m down to 1 m, so scenery lower than that does not block. With
            // grow at 0 all five fall on the same point.
            for (glm::vec2 d : {glm::vec2(0), glm::vec2(grow, 0), glm::vec2(-grow, 0), glm::vec2(0, grow), glm::vec2(0, -grow)})
                if (physics.raycast({p.x + d.x, 200.0f, p.z + d.y}, {0, -1, 0}, 199.0f, 1u << shared::layers::Scenery)) return true;
            return false;
        };
        int samples = 0;
        for (const auto& w : waypoints) {
            const glm::vec3 a = vec(w["position"]);
            if (glm::length(glm::vec2(a.x - city->position.x, a.z - city->position.z)) > 480.0f) continue;
            const int next = w["next"].get<int>();
            // A negative next means no waypoint follows, so there is no lane to walk.
            if (next < 0) continue;
            // The lane is walked as straight pieces from the waypoint through its listed curve
            // points to the next waypoint's position.
            std::vector<glm::vec3> path{a};
            for (const auto& q : w["positionsBezier"]) path.push_back(vec(q));
            path.push_back(vec(waypoints[static_cast<std::size_t>(next)]["position"]));
            const float half = w["laneDistance"].get<float>() * 0.5f;
            for (std::size_t k = 1; k < path.size(); ++k) {
                const glm::vec3 d = path[k] - path[k - 1];
                const float len = glm::length(d);
                if (len < 1e-3f) continue;
                // Swapping x and z with one sign changed gives a level direction square to the
                // lane: travel along +z gives +x. Its length is half the lane distance, so the
                // middle and both edges are sampled.
                const glm::vec3 side = glm::normalize(glm::vec3(d.z, 0, -d.x)) * half;
                // A 5 m piece is sampled at 0, 2 and 4 m; its end is the start of the next piece.
                for (float s = 0; s <= len; s += 2.0f) {
                    const glm::vec3 p = path[k - 1] + d * (s / len);
                    for (const glm::vec3& q : {p, p + side, p - side}) {
                        ++samples;
                        ASSERT_FALSE(blocked(q, 0.0f)) << name << ": a building stands on the lane of waypoint "
                                                       << w["index"].get<int>() << " at " << q.x << ", " << q.z;
                    }
                }
            }
        }
        EXPECT_GT(samples, 1000) << name;
        // The lists are not narrowed to this city, so spots elsewhere are tried as well. Lots must
        // be clear 6 m out from the point, filling stations 10 m.
        for (const auto& p : places["parking"])
            for (const char* key : {"spotPosition", "parkingPointWorld"})
                EXPECT_FALSE(blocked(vec(p[key]), 6.0f)) << name << ": a building on the lot of " << p["name"].get<std::string>();
        for (const auto& f : places["fuelVolumes"]) EXPECT_FALSE(blocked(vec(f["position"]), 10.0f)) << name << ": a building on a filling station";
        engine.world().destroy(root);
        engine.stepFrames(1);
    }
}
