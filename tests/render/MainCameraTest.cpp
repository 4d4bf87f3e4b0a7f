#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"

using namespace engine;

// The main camera is remembered between lookups; each change that can pick another must show.
TEST(MainCamera, FollowsRetagsActivationAndRemoval) {
    Engine engine;
    RenderSystem render{engine, std::make_unique<NullRenderer>()};
    World& w = engine.world();
    EXPECT_EQ(SceneCamera::main(), nullptr);

    auto* first = w.createObject("First")->addComponent<SceneCamera>();
    EXPECT_EQ(SceneCamera::main(), first);  // no tag yet: the first camera
    GameObject* tagged = w.createObject("Tagged");
    auto* second = tagged->addComponent<SceneCamera>();
    EXPECT_EQ(SceneCamera::main(), first);

    tagged->setTag("MainCamera");
    EXPECT_EQ(SceneCamera::main(), second);
    tagged->setActive(false);
    EXPECT_EQ(SceneCamera::main(), first);
    tagged->setActive(true);
    EXPECT_EQ(SceneCamera::main(), second);
    second->setEnabled(false);
    EXPECT_EQ(SceneCamera::main(), first);
    second->setEnabled(true);
    tagged->setTag("Untagged");
    EXPECT_EQ(SceneCamera::main(), first);

    tagged->setTag("MainCamera");
    EXPECT_EQ(SceneCamera::main(), second);
    // Switched off from above: no call reaches the camera itself.
    GameObject* rig = w.createObject("Rig");
    tagged->transform().setParent(&rig->transform());
    rig->setActive(false);
    EXPECT_EQ(SceneCamera::main(), first);
    rig->setActive(true);
    EXPECT_EQ(SceneCamera::main(), second);
    tagged->destroy();
    w.flushDestroyed();
    EXPECT_EQ(SceneCamera::main(), first);
    first->gameObject().destroy();
    w.flushDestroyed();
    EXPECT_EQ(SceneCamera::main(), nullptr);
}

// A new world never gets the camera remembered from an old one.
TEST(MainCamera, ANewWorldStartsAfresh) {
    {
        Engine engine;
        RenderSystem render{engine, std::make_unique<NullRenderer>()};
        engine.world().createObject("Cam")->addComponent<SceneCamera>();
        EXPECT_NE(SceneCamera::main(), nullptr);
    }
    Engine engine;
    RenderSystem render{engine, std::make_unique<NullRenderer>()};
    EXPECT_EQ(SceneCamera::main(), nullptr);
}
