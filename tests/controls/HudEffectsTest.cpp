/*
 * Steps two animated HUD effects frame by frame and watches their public state for the moment at
 * which a cycle starts again. The objects are built by hand in an empty scene, and since neither
 * effect announces a restart, the tests infer it from values that jump back.
 */
#include <gtest/gtest.h>

#include "controls/hud/ButtonEffect.h"
#include "controls/hud/ParticleEffectToUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIImage.h"

using namespace engine;

namespace {
// The constructor creates a scene first, so that the tests have one in which to create their
// objects.
struct HudEffects : ::testing::Test {
    Engine engine;
    HudEffects() { engine.world().createScene("Hud", 0); }
};
}  // namespace

// The highlight sweeps once every 4 s at the default speed, green once a truck is picked.
TEST_F(HudEffects, ButtonHighlightSweepsEveryFourSecondsAndTurnsGreen) {
    GameObject* button = engine.world().createObject("Button");
    GameObject* shine = engine.world().createObject("Shine", &button->transform());
    auto* image = shine->addComponent<RawImage>();
    auto* effect = button->addComponent<ButtonEffect>();
    effect->canChangeColor = true;
    effect->yellow = true;
    engine.stepFrames(1);
    EXPECT_TRUE(effect->green);
    EXPECT_EQ(image->colour(), vec4(0.0f, 1.0f, 0.0f, 1.0f));
    int restarts = 0;
    float last = effect->valueUVX;
    for (int i = 0; i < 60 * 12; ++i) {  // 12 s
        engine.stepFrames(1);
        // The offset grows during a sweep, so a drop between two frames marks a new one. At 60
        // frames per second, 12 s at 4 s a sweep gives three.
        if (effect->valueUVX < last) ++restarts;
        last = effect->valueUVX;
    }
    EXPECT_EQ(restarts, 3);
    EXPECT_FLOAT_EQ(image->uvRect().size.x, 1.0f);
}

TEST_F(HudEffects, PulseFadesPastTwoThirdsOfItsBoundAndRestarts) {
    GameObject* o = engine.world().createObject("Pulse");
    auto* image = o->addComponent<UIImage>();
    auto* pulse = o->addComponent<ParticleEffectToUI>();
    pulse->scale = 0.5f;
    pulse->MinMax = {0.5f, 3.0f};
    pulse->startDelay = 0.5f;
    // 20 frames are a third of a second, still inside the 0.5 s delay.
    engine.stepFrames(20);
    EXPECT_FALSE(pulse->Go) << "waits out its delay";
    EXPECT_FLOAT_EQ(pulse->scale, 0.5f);
    bool faded = false, restarted = false;
    for (int i = 0; i < 60 * 5; ++i) {
        engine.stepFrames(1);
        // Both flags latch, because fading and restarting happen in different frames.
        faded = faded || (pulse->DoColor && image->colour().a < 1.0f);
        // Small scales occur before the first fade too, so a restart counts only once a fade has
        // been seen.
        restarted = restarted || (faded && pulse->scale < 1.0f && !pulse->DoColor);
    }
    EXPECT_TRUE(faded);
    EXPECT_TRUE(restarted);
    EXPECT_NEAR(o->transform().localScale().x, pulse->scale, 1e-5f);
}
