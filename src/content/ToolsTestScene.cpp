/*
 * Builds a small scene for trying the toolkit by hand: camera, sun, cube, ground and a column of
 * buttons. A VXToolsTest component is the centre of it: it gets the cube, and each button calls
 * one of its methods. The drawn parts depend on a render system, but the objects and buttons are
 * made without one too.
 */
#include "content/ToolsTestScene.h"

#include "shared/UIBuild.h"
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "toolkit/VXTools.h"
#include "toolkit/VXToolsTest.h"

using namespace engine;

namespace content {

namespace {

// Paints a 64 by 64 image in cells of 32 pixels, so one tile holds two by two cells. Pixel (10,
// 10) gives 0 + 0, even and dark; pixel (40, 10) gives 1 + 0, odd and light.
MaterialHandle checkerMaterial(RenderWorld& rw) {
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool dark = ((x / 32) + (y / 32)) % 2 == 0;
            const std::uint8_t v = dark ? 118 : 140;
            checker.setPixel(x, y, {std::uint8_t(v - 12), v, std::uint8_t(v - 30), 255});
        }
    }
    Material ground(ShaderKind::Lit);
    // The image is moved into the texture, so checker must not be used after this.
    ground.texture = rw.createTexture(std::move(checker));
    ground.textureScale = vec2(60.0f);
    ground.setColor("_Color", {0.75f, 0.85f, 0.6f, 1.0f});
    return rw.createMaterial(ground);
}

}  // namespace

void buildToolsTestScene(Scene&) {
    VXTools::Instance();
    World& w = engine::world();
    GameObject* camera = w.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0.0f, 4.6f, -7.5f});
    camera->transform().lookAt({0.0f, 1.0f, 0.0f});
    camera->addComponent<SceneCamera>()->fieldOfView = 55.0f;

    GameObject* sun = w.createObject("Sun");
    // The sun looks down and toward +x and +z.
    sun->transform().setRotation(math::lookRotation({0.55f, -0.75f, 0.45f}));
    sun->addComponent<SceneLight>()->kind = LightKind::Directional;

    GameObject* cube = w.createObject("Cube");
    cube->transform().setPosition({0.0f, 1.4f, 0.0f});
    RenderSystem* rs = RenderSystem::current();
    // Without a render system there is no ground object, and the cube stays an object without a
    // renderer that the test component can still hold.
    if (rs) {
        RenderWorld& rw = rs->world();
        // The fog takes the sky's horizon colour, so the far ground blends into the sky.
        rw.fog() = {true, rw.sky().horizon, 25.0f, 160.0f};
        GameObject* ground = w.createObject("Ground");
        auto* g = ground->addComponent<MeshRenderer>();
        g->mesh = rw.createMesh(meshes::plane({400, 400}, 8), "ground");
        g->sharedMaterial = checkerMaterial(rw);
        g->isStatic = true;

        Material paint(ShaderKind::Lit);
        paint.setColor("_Color", {0.85f, 0.22f, 0.12f, 1.0f});
        paint.setFloat("_Glossiness", 0.55f);
        auto* c = cube->addComponent<MeshRenderer>();
        c->mesh = rw.createMesh(meshes::box({2, 2, 2}), "cube");
        c->sharedMaterial = rw.createMaterial(paint);
    }
    GameObject* test = w.createObject("VXToolsTest");
    auto* tools = test->addComponent<VXToolsTest>();
    tools->cube = cube;

    // Each button tries one of the toolkit's services.
    GameObject* ui = shared::uibuild::canvas("Canvas");
    shared::uibuild::label(ui, "Title", "Toolkit test", 34.0f, {0.5f, 1.0f}, {0, -40}, {600, 50});
    GameObject* column = &shared::uibuild::rect(ui, "Buttons", {0.0f, 0.5f}, {170, 0}, {280, 520})->gameObject();
    // Ties an object name and a caption to the method its button calls; a new button needs only a
    // new row below.
    struct Entry { const char* name; const char* text; void (VXToolsTest::*action)(); };
    const Entry entries[] = {
        {"ReloadScene", "Reload scene", &VXToolsTest::ReloadScene},
        {"RecordGameplay", "Record gameplay", &VXToolsTest::RecordGameplay},
        {"SendNotification", "Send notification", &VXToolsTest::SendNotification},
        {"MoreGames", "More games", &VXToolsTest::ShowMoreGames},
        {"RateApp", "Rate app", &VXToolsTest::RateApp},
        {"SendEmail", "Send feedback", &VXToolsTest::SendEmail},
        {"Dashboard", "Dashboard", &VXToolsTest::Dashboard},
    };
    // Rows are 70 apart and start at 210, so the seven buttons run from 210 to -210, centred on
    // the column. Another row needs a new start value, and a taller column as well.
    float y = 210.0f;
    for (const Entry& e : entries) {
        Ref<VXToolsTest> owner(tools);
        // Copied out of the entry because the listener outlives this function's local table.
        auto action = e.action;
        shared::uibuild::button(column, e.name, e.text, {0.5f, 0.5f}, {0, y}, {260, 56}, [owner, action] {
            if (VXToolsTest* t = owner.get()) (t->*action)();
        });
        y -= 70.0f;
    }
}

}  // namespace content
