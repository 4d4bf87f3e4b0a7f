/*
 * Checks what the render world keeps and how many draw calls a frame of it costs, without a
 * graphics context. The tests fill a world through its handles, let the null renderer walk it, and
 * read the count from the last frame. That count stands in for a picture: something culled lowers
 * it, and something batched does not raise it. Most tests share a fixture with one camera, one box
 * mesh and one material.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

// Scales first and then moves, so the scale does not affect the position; a scale of 0 shrinks the
// mesh to a point.
glm::mat4 at(glm::vec3 p, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

// A world with one camera at the origin looking along +z, no sky.
struct HeadlessWorld : ::testing::Test {
    // Has to stay above the handles: members are initialised in the order of declaration, and the
    // mesh and material are created in this world.
    RenderWorld world;
    NullRenderer renderer;
    MeshHandle cube = world.createMesh(meshes::box({1, 1, 1}));
    MaterialHandle red = world.createMaterial(Material(ShaderKind::Lit));
    CameraHandle camera;

    HeadlessWorld() {
        Camera c;
        c.clear = CameraClear::Colour;
        c.farClip = 1000.0f;
        camera = world.createCamera(c);
    }
    // Renders a whole new frame on each call, so the result reflects everything changed since the
    // last one.
    int drawCalls() {
        renderer.renderFrame(world, nullptr, {1280, 720});
        return renderer.lastFrame().drawCalls;
    }
    InstanceHandle place(glm::vec3 p, bool isStatic = false, int layer = 0) {
        MeshInstance i;
        i.mesh = cube;
        i.material = red;
        i.world = at(p);
        i.isStatic = isStatic;
        i.layer = layer;
        return world.createInstance(i);
    }
};

}  // namespace

TEST_F(HeadlessWorld, RepeatsOfOneMeshAndMaterialShareOneInstancedDraw) {
    // A grid of 20 columns and 10 rows: x runs from -30 to 27 and z from 20 to 47.
    for (int i = 0; i < 200; ++i) place({float(i % 20) * 3 - 30, 0, 20 + float(i / 20) * 3});
    EXPECT_EQ(drawCalls(), 1);
    // The new material has the same contents as the shared one but a handle of its own, and that
    // alone is enough for a second draw.
    world.setMaterial(place({0, 0, 10}), world.createMaterial(Material(ShaderKind::Lit)));
    EXPECT_EQ(drawCalls(), 2);
}

TEST_F(HeadlessWorld, StaticInstancesMergeAndRebuildWhenMoved) {
    std::vector<InstanceHandle> all;
    for (int i = 0; i < 50; ++i) all.push_back(place({float(i) + 1, 0, 30}, true));  // one ground cell
    EXPECT_EQ(drawCalls(), 1);
    ASSERT_EQ(world.staticBatches().size(), 1u);
    // A box has 12 triangles, so 50 merged boxes make 600. Hiding one leaves 588 and destroying
    // another leaves 576, both read without drawing a frame in between.
    EXPECT_EQ(world.staticBatches()[0].mesh.triangleCount(), 50u * 12u);
    world.setVisible(all[0], false);
    EXPECT_EQ(world.staticBatches()[0].mesh.triangleCount(), 49u * 12u);
    world.destroyInstance(all[1]);
    EXPECT_EQ(world.staticBatches()[0].mesh.triangleCount(), 48u * 12u);
}

TEST_F(HeadlessWorld, CullingByFrustumLayerDistanceMaskAndZeroScale) {
    struct Case { const char* what; glm::vec3 position; int layer; float scale; int calls; };
    // Layer 5 gets a shorter reach than the far plane at 1000: at z = 80 an instance on layer 0
    // would be drawn, one on layer 5 is not.
    world.camera(camera)->layerCullDistances[5] = 50.0f;
    // Every bit is set except bit 7, so only layer 7 is hidden from this camera.
    world.camera(camera)->cullingMask = ~(1u << 7);
    const Case cases[] = {
        {"in front", {0, 0, 20}, 0, 1, 1},
        {"behind the camera", {0, 0, -20}, 0, 1, 0},
        {"beyond the far plane", {0, 0, 1200}, 0, 1, 0},
        {"inside the layer's distance", {0, 0, 40}, 5, 1, 1},
        {"beyond the layer's distance", {0, 0, 80}, 5, 1, 0},
        {"layer masked out", {0, 0, 20}, 7, 1, 0},
        {"lamp switched off by scale 0", {0, 0, 20}, 0, 0, 0},
    };
    // Each case removes its instance again, so the count is 0 or 1 for that case alone.
    for (const Case& c : cases) {
        const InstanceHandle h = place(c.position, false, c.layer);
        world.setTransform(h, at(c.position, c.scale));
        EXPECT_EQ(drawCalls(), c.calls) << c.what;
        world.destroyInstance(h);
    }
}

// At level 0 the far limit of 1000 shrinks to 400, which leaves the instance at 700 out; level 4
// still reaches it.
TEST_F(HeadlessWorld, QualityLevelScalesDrawDistance) {
    place({0, 0, 700});
    world.setQualityLevel(4);
    EXPECT_EQ(drawCalls(), 1);
    world.setQualityLevel(0);  // 40 % of 1000 m
    EXPECT_EQ(drawCalls(), 0);
    Log::clear();
    // A level above the highest is clamped to 5 and logged, not refused.
    world.setQualityLevel(9);
    EXPECT_EQ(world.qualityLevel(), 5);
    EXPECT_TRUE(Log::contains("quality level 9"));
    // Without the expensive changes the effects stay as they were.
    world.setQualityLevel(0, true);
    // Only the cheap settings follow this call: the draw distance becomes that of level 5, while
    // specular stays off as level 0 left it.
    world.setQualityLevel(5, false);
    EXPECT_FALSE(world.quality().specular);
    EXPECT_FLOAT_EQ(world.quality().drawDistanceScale, qualitySettingsFor(5).drawDistanceScale);
}

// The counts add up as things are created: sky 1, both lines together 2, particles 3, five world
// quads 4, and two screen quads 5.
TEST_F(HeadlessWorld, LinesParticlesQuadsAndSkyEachCostOneCall) {
    world.camera(camera)->clear = CameraClear::Sky;
    EXPECT_EQ(drawCalls(), 1);
    LineRenderer a, b;
    a.points = {{0, 0, 10}, {0, 0, 20}};
    b.points = {{1, 0, 10}, {5, 0, 20}, {9, 0, 10}};
    world.createLine(a);
    world.createLine(b);
    EXPECT_EQ(drawCalls(), 2);
    ParticleSettings smoke;
    smoke.rate = 50;
    const auto e = world.createEmitter(smoke, 7);
    world.emitter(e)->transform = at({0, 0, 10});
    // The emitter needs simulated time before it has particles to draw.
    world.simulate(0.5f);
    EXPECT_EQ(drawCalls(), 3);
    WorldQuadSet text;
    text.quads.resize(5);
    text.transform = at({0, 2, 10});
    world.createWorldQuads(text);
    EXPECT_EQ(drawCalls(), 4);
    ScreenBatch ui;
    ui.add({});
    ui.add({});
    renderer.renderFrame(world, &ui, {1280, 720});
    EXPECT_EQ(renderer.lastFrame().drawCalls, 5);
}

TEST_F(HeadlessWorld, BadDataIsLoggedAndReplaced) {
    Log::clear();
    MeshData broken = meshes::box({1, 1, 1});
    // Three indices are added so that the list still divides into triangles; what is wrong is 999,
    // which lies past the box's vertices.
    broken.indices.push_back(999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    const MeshHandle h = world.createMesh(broken, "Trucks/broken");
    ASSERT_NE(world.mesh(h), nullptr);
    EXPECT_TRUE(world.mesh(h)->data.empty());
    EXPECT_TRUE(Log::contains("Trucks/broken"));
    // A failed update leaves the old mesh in place, unlike a failed creation, which yields a valid
    // handle to an empty mesh.
    EXPECT_FALSE(world.updateMesh(cube, broken));
    EXPECT_EQ(world.mesh(cube)->data.triangleCount(), 12u);

    const TextureHandle t = world.loadTexture("/nonexistent/picture.png");
    ASSERT_NE(world.texture(t), nullptr);  // a white stand-in
    EXPECT_EQ(world.texture(t)->image.width, 1);
    EXPECT_TRUE(Log::contains("/nonexistent/picture.png"));
}

// The camera with the higher depth is created first, so creation order would fail here. The
// disabled one shares depth -1 and must not appear at all.
TEST(RenderWorld, CamerasDrawInDepthOrder) {
    RenderWorld world;
    Camera c;
    c.depth = 3;
    const auto late = world.createCamera(c);
    c.depth = -1;
    const auto early = world.createCamera(c);
    c.enabled = false;
    world.createCamera(c);
    const auto order = world.camerasInDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], early);
    EXPECT_EQ(order[1], late);
}

TEST_F(HeadlessWorld, GroundWiderThanACellIsCutSoWhatLiesBehindIsNotDrawn) {
    world.setStaticCellSize(100.0f);
    MeshInstance ground;
    ground.mesh = world.createMesh(meshes::plane({800, 800}, 40));
    ground.material = red;
    ground.world = at({0, -1, 0});
    ground.isStatic = true;
    world.createInstance(ground);
    const auto& batches = world.staticBatches();
    std::size_t triangles = 0;
    for (const auto& b : batches) {
        triangles += b.mesh.triangleCount();
        // A square cell of side 100 has a half diagonal of about 70.7, so 100 leaves some room.
        EXPECT_LT(b.bounds.radius, 100.0f);  // one cell's worth, not the whole plane
    }
    EXPECT_EQ(triangles, 40u * 40u * 2u);  // every triangle kept, none twice
    // 800 / 100 gives 8 cells a side, 64 in all. Each holds 5 x 5 squares of side 20, or 50
    // triangles, and 64 x 50 is the 3200 above.
    EXPECT_EQ(batches.size(), 64u);
    // The camera at the centre looks along +z: the half behind it is culled.
    EXPECT_LE(drawCalls(), 40);
}
