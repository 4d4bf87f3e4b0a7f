/*
 * Drives a headless engine frame by frame and checks that changes to game objects arrive in the
 * render world's instances. Each step changes the objects, runs one frame, and compares a snapshot
 * of the instances with the expected lists. The steps share one scene and build on each other, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

// What the render world holds for the scene's renderers, in creation order.
struct Seen {
    std::vector<bool> visible;
    std::vector<float> x;
};

// Copies the state out, so a snapshot keeps its values when later frames change the instances. The
// x comes from column 3 of the world matrix, which holds the translation.
Seen seen(RenderSystem& render) {
    Seen s;
    render.world().instances().forEach([&](auto, const MeshInstance& i) {
        s.visible.push_back(i.visible);
        s.x.push_back(i.world[3].x);
    });
    return s;
}

}  // namespace

// The frame sync skips what cannot have changed; every kind of change must still reach the world,
// on frames with and without other structure changes.
TEST(RenderSync, VisibilityAndPlacementFollowTheSceneFrameByFrame) {
    Engine engine;
    engine.world().createScene("Test", 0);
    RenderSystem render{engine, std::make_unique<NullRenderer>()};
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        std::string name = "R";  // appended, not concatenated: GCC 12 warns of a bogus overlap at -O2
        name += std::to_string(i);
        objects.push_back(engine.world().createObject(name));
        objects.back()->addComponent<MeshRenderer>();
    }
    // The new renderers are looked for only after a frame has run, since that is when the sync
    // takes place.
    engine.stepHeadless();
    ASSERT_EQ(seen(render).visible, (std::vector<bool>{true, true, true}));

    struct Step {
        const char* what;
        void (*change)(std::vector<GameObject*>&);
        std::vector<bool> visible;
        std::vector<float> x;
    };
    // Both lists give the whole state after the step, not just what it changed. A hidden object's
    // move is held back: object 0 goes to x = 1 while inactive, the world still says 0, and the 1
    // appears once the object is shown again.
    const Step steps[] = {
        {"move one, nothing else changes", [](std::vector<GameObject*>& o) { o[1]->transform().setLocalPosition({5, 0, 0}); },
         {true, true, true}, {0, 5, 0}},
        {"deactivate one", [](std::vector<GameObject*>& o) { o[0]->setActive(false); }, {false, true, true}, {0, 5, 0}},
        {"move the hidden one and a shown one", [](std::vector<GameObject*>& o) {
             o[0]->transform().setLocalPosition({1, 0, 0});
             o[2]->transform().setLocalPosition({7, 0, 0});
         }, {false, true, true}, {0, 5, 7}},
        {"disable a renderer", [](std::vector<GameObject*>& o) { o[2]->getComponent<MeshRenderer>()->setEnabled(false); },
         {false, true, false}, {0, 5, 7}},
        {"show both again", [](std::vector<GameObject*>& o) {
             o[0]->setActive(true);
             o[2]->getComponent<MeshRenderer>()->setEnabled(true);
         }, {true, true, true}, {1, 5, 7}},
    };
    for (const Step& s : steps) {
        s.change(objects);
        engine.stepHeadless();
        const Seen now = seen(render);
        EXPECT_EQ(now.visible, s.visible) << s.what;
        EXPECT_EQ(now.x, s.x) << s.what;
        // With no change in between, a sync that skips work must not lose or revert what it
        // applied the frame before.
        engine.stepHeadless();  // a quiet frame keeps it
        EXPECT_EQ(seen(render).visible, s.visible) << s.what << ", next frame";
    }
    // The middle object goes, so the two visible entries left belong to objects 0 and 2.
    objects[1]->destroy();
    engine.stepHeadless();
    engine.stepHeadless();
    EXPECT_EQ(seen(render).visible, (std::vector<bool>{true, true})) << "a destroyed renderer leaves the world";
}
