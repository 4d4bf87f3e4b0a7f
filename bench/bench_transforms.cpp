// Cost of reading world transforms: position() of an object at depth 1, 4 and 16 (idle, and right
// after its root moved), and the renderer's world-matrix pass over 5 000 mesh renderers nested four
// deep like a tile's parts (idle frame, and a frame after every root moved as in a world shift).
// Ends with one JSON line of figures.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

volatile float gSink = 0.0f;

// Best of a few rounds, in nanoseconds per call.
template <class F> double nsPerCall(int calls, F&& f) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i) f(i);
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls;
        best = std::min(best, ns);
    }
    return best;
}

Transform* chain(World& world, int depth) {
    Transform* parent = nullptr;
    for (int d = 0; d < depth; ++d) {
        GameObject* o = world.createObject("Link" + std::to_string(d), parent);
        o->transform().setLocalPosition({1.0f, 0.5f, 2.0f});
        o->transform().setLocalEulerAngles({0.0f, 10.0f, 0.0f});
        parent = &o->transform();
    }
    return parent;
}

void positionFigures(World& world, int depth, nlohmann::json& out) {
    Transform* leaf = chain(world, depth);
    Transform* root = leaf->root();
    const double idle = nsPerCall(200000, [&](int) { gSink = gSink + leaf->position().x; });
    const double moved = nsPerCall(200000, [&](int i) {
        root->setLocalPosition({float(i & 7), 0.0f, 0.0f});
        gSink = gSink + leaf->position().x;
    });
    const std::string key = "position_depth" + std::to_string(depth);
    out[key + "_ns"] = idle;
    out[key + "_after_move_ns"] = moved;
}

}  // namespace

int main() {
    Log::setPrintLevel(LogLevel::Error);
    Engine engine;
    RenderSystem render{engine, std::make_unique<NullRenderer>()};
    World& world = engine.world();
    world.createScene("Bench", 0);
    nlohmann::json out;

    for (int depth : {1, 4, 16}) positionFigures(world, depth, out);

    // 250 tiles x 4 groups x 5 parts = 5 000 renderers, each four levels deep.
    const MeshHandle mesh = render.world().createMesh(meshes::box({1, 1, 1}));
    std::vector<Transform*> roots;
    for (int t = 0; t < 250; ++t) {
        GameObject* tile = world.createObject("Tile" + std::to_string(t));
        tile->transform().setLocalPosition({float(t % 16) * 300.0f, 0.0f, float(t / 16) * 300.0f});
        roots.push_back(&tile->transform());
        for (int g = 0; g < 4; ++g) {
            GameObject* group = world.createObject("Group", &tile->transform());
            group->transform().setLocalPosition({float(g) * 40.0f, 0.0f, 10.0f});
            group->transform().setLocalEulerAngles({0.0f, float(g) * 90.0f, 0.0f});
            GameObject* holder = world.createObject("Parts", &group->transform());
            holder->transform().setLocalScale({1.0f, 1.5f, 1.0f});
            for (int p = 0; p < 5; ++p) {
                GameObject* part = world.createObject("Part", &holder->transform());
                part->transform().setLocalPosition({float(p) * 3.0f, 1.0f, 0.0f});
                part->addComponent<MeshRenderer>()->mesh = mesh;
            }
        }
    }
    engine.stepFrames(2);

    const double idle = nsPerCall(200, [&](int) { render.render(); });
    const double shifted = nsPerCall(200, [&](int i) {
        const vec3 shift = (i & 1) ? vec3(300.0f, 0.0f, 0.0f) : vec3(-300.0f, 0.0f, 0.0f);
        for (Transform* r : roots) r->setLocalPosition(r->localPosition() + shift);
        render.render();
    });
    out["renderers"] = 5000;
    out["world_matrix_pass_us"] = idle / 1000.0;
    out["world_matrix_pass_after_shift_us"] = shifted / 1000.0;
    std::printf("%s\n", out.dump().c_str());
    return 0;
}
