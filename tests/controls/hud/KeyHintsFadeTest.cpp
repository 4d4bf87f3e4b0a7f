/*
 * Steps a headless engine through a simulated drive and checks that the bar's effective alpha
 * holds at 1, then drops until the object goes inactive. The in-game flag is static, so the
 * fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include "controls/hud/KeyHintsFade.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "shared/DrivingFlags.h"

using namespace engine;

namespace {

struct KeyHintsFixture : ::testing::Test {
    Engine engine;
    GameObject* bar = engine.world().createObject("KeyboardHints");
    KeyHintsFade* fade = bar->addComponent<KeyHintsFade>();
    bool savedInGame = shared::DrivingFlags::inGame;

    ~KeyHintsFixture() override { shared::DrivingFlags::inGame = savedInGame; }
    float alpha() const { return CanvasGroup::effectiveAlpha(*bar); }
};

}  // namespace

TEST_F(KeyHintsFixture, TheBarStaysReadableForAMinuteOfDrivingThenFadesAway) {
    shared::DrivingFlags::inGame = false;
    engine.stepSeconds(90.0);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "the garage does not count";

    shared::DrivingFlags::inGame = true;
    engine.stepSeconds(59.5);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "fully readable before the minute";
    // 59.5 + 1.5 s puts the drive at 61 s, one second into the fade.
    engine.stepSeconds(1.5);
    EXPECT_GT(alpha(), 0.2f);
    EXPECT_LT(alpha(), 0.8f) << "fading";
    engine.stepSeconds(2.0);
    EXPECT_FALSE(bar->activeInHierarchy()) << "gone for the rest of the drive";
}
