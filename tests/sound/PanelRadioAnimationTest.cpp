/*
 * Steps a sliding radio panel through a full slide out and back, checking its position and flags
 * at known frame counts. Each click starts one slide, and the frames stepped afterwards carry it
 * out.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "sound/PanelRadioAnimation.h"

using namespace engine;

TEST(PanelRadioAnimation, EachClickRunsOneWholeSlideAndFlipsTheDirection) {
    Engine engine;
    engine.world().createScene("Radio", 0);
    GameObject* o = engine.world().createObject("Radio");
    auto* panel = o->addComponent<RectTransform>();
    panel->setAnchoredPosition({100.0f, -150.0f});
    auto* slide = o->addComponent<PanelRadioAnimation>();
    slide->Panel = panel;
    slide->ToMove = -400.0f;
    engine.stepFrames(1);
    // The first frame has worked out the end point from the start: 100 - 400 = -300, with y
    // unchanged.
    EXPECT_EQ(slide->EndPos, vec2(-300.0f, -150.0f));

    slide->Clicked();
    engine.stepFrames(10);  // half way at the default speed: a slide takes 1/3 s
    // Ten frames are 1/6 s, half of the slide, so x is 100 - 200 = -100.
    EXPECT_NEAR(panel->anchoredPosition().x, -100.0f, 0.5f);
    slide->Clicked();  // a click during a slide restarts nothing
    engine.stepFrames(10);
    EXPECT_EQ(panel->anchoredPosition(), slide->EndPos);
    EXPECT_FALSE(slide->State);
    EXPECT_FALSE(slide->Action);
    engine.stepFrames(5);
    EXPECT_EQ(panel->anchoredPosition(), slide->EndPos) << "nothing moves between clicks";

    slide->Clicked();
    engine.stepFrames(20);
    EXPECT_EQ(panel->anchoredPosition(), slide->startPos) << "the next click slides it back";
    EXPECT_TRUE(slide->State);
}
