/*
 * Registers small scenes and a template and checks what loading and instantiating leave in the
 * world. An asynchronous load hands back an object whose progress and isDone move on as frames are
 * stepped, and which can hold the scene back until activation is allowed.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Templates.h"

using namespace engine;

namespace {
struct Marker : Component {};
}  // namespace

TEST(SceneManager, LoadsReplaceScenesButKeepSurvivors) {
    Engine engine;
    engine.scenes().registerScene({"First", 0, [](Scene&) {
        GameObject* keep = world().createObject("Keeper");
        keep->addComponent<Marker>();
        // Without this mark Keeper would go the way of Temporary when Second replaces the scene.
        world().dontDestroyOnLoad(keep);
        world().createObject("Temporary");
    }, {}});
    engine.scenes().registerScene({"Second", 1, [](Scene&) { world().createObject("Fresh"); }, {}});
    engine.scenes().loadSceneNow("First");
    ASSERT_NE(engine.world().find("Temporary"), nullptr);

    // Asks for Second by the number it was registered with, not by name.
    auto load = engine.scenes().loadSceneAsync(1);
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->isDone);
    engine.stepFrames(2);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
    EXPECT_EQ(engine.world().find("Temporary"), nullptr);
    EXPECT_NE(engine.world().find("Fresh"), nullptr);
    EXPECT_NE(engine.world().find("Keeper"), nullptr);
    EXPECT_EQ(engine.scenes().loadHistory(), (std::vector<std::string>{"First", "Second"}));
}

TEST(SceneManager, ActivationWaitsWhenNotAllowedAndUnknownScenesAreErrors) {
    Engine engine;
    engine.scenes().registerScene({"Only", 0, [](Scene&) {}, [](std::atomic<float>& p) { p = 1.0f; }});
    auto load = engine.scenes().loadSceneAsync("Only");
    load->allowSceneActivation = false;
    engine.stepFrames(3);
    // The scene's own loader has reported 1, yet progress stays at 0.9 until activation is
    // allowed; one more frame then finishes the load.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    engine.stepFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.scenes().loadSceneAsync("Missing"), nullptr);
}

TEST(Templates, InstantiateNamesTheCloneAndRunsCreation) {
    Engine engine;
    engine.world().createScene("Test", 0);
    Templates::add("Trucks/test", [](World& w) {
        GameObject* root = w.createObject("test");
        w.createObject("CoM", &root->transform());
        root->addComponent<Marker>();
        return root;
    });
    GameObject* truck = Templates::instantiate(engine.world(), "Trucks/test");
    ASSERT_NE(truck, nullptr);
    // The builder named its root "test"; instantiating adds the suffix, so code that looks for the
    // clone by name must include it.
    EXPECT_EQ(truck->name(), "test(Clone)");
    EXPECT_NE(truck->transform().find("CoM"), nullptr);
    EXPECT_EQ(Templates::instantiate(engine.world(), "Trucks/missing"), nullptr);
}
