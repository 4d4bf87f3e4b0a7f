/*
 * Checks a vertical scroll list from pointer input through to layout, clipping and clicks. The
 * fixture builds the list under a masked viewport; the tests then send drags and taps, step the
 * engine headlessly and read the content's top edge, the normalized position, the recorded clicks
 * or the draw list. Heights are in screen units with y up: the viewport spans 250 to 350, so a
 * list at rest has its top at 350. Input and position changes need an engine step before the
 * result is read.
 */
#include "UIFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 200 x 100 viewport at the screen centre with a list of `count` 40-high buttons.
struct ScrollFixture : UIFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;

    void build(int count) {
        viewport = element("Scroll", nullptr, {0, 0}, {200, 100});
        viewport->gameObject().addComponent<UIImage>();
        viewport->gameObject().addComponent<RectMask2D>();
        scroll = viewport->gameObject().addComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->inertia = false;
        content = element("Content", &viewport->gameObject(), {0, 0}, {0, 0});
        // Anchors and pivot both sit on the top edge, so the width follows the viewport's 200 and
        // added height grows downwards without moving the first entry.
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1.0f});
        content->setSizeDelta({0, 0});
        auto* g = content->gameObject().addComponent<VerticalLayoutGroup>();
        g->controlChildWidth = true;
        content->gameObject().addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->setContent(content);
        clicks.clear();
        for (int i = 0; i < count; ++i) {
            RectTransform* item = element("Item" + std::to_string(i), &content->gameObject(), {0, 0}, {200, 40});
            item->gameObject().addComponent<UIImage>();
            auto* b = item->gameObject().addComponent<Button>();
            // Capturing i by value gives each button its own index; a reference would dangle once
            // the loop ends.
            b->onClick().addListener([this, i] { clicks.push_back(i); });
            buttons.push_back(b);
        }
        engine.stepHeadless();
        engine.stepHeadless();  // the fitter's size reaches the clamp on the second layout
    }

    void drag(vec2 from, vec2 to) {
        using P = UIPointerInput::Phase;
        send(0, from, P::Down);
        send(0, (from + to) * 0.5f, P::Move);
        send(0, to, P::Move);
        send(0, to, P::Up);
        engine.stepHeadless();
    }
    float contentTop() const { return content->screenRect().max().y; }
};

}  // namespace

TEST_F(ScrollFixture, DraggingScrollsWithinTheContentAndStopsAtItsEnds) {
    build(5);  // 200 high content in a 100 high viewport: 100 of travel
    EXPECT_EQ(contentTop(), 350.0f) << "starts at the top";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    struct Case {
        float dragBy, top, normalized;
    };
    // The cases build on one another, as each drag starts where the last one left the list. The
    // normalized position is 1 - (top - 350) / 100, so a top of 380 gives 0.7 and 410 gives 0.4.
    const Case cases[] = {
        {30, 380, 0.7f},    // finger up: content follows
        {500, 450, 0.0f},   // far past the end: clamped at the bottom
        {-40, 410, 0.4f},
        {-500, 350, 1.0f},  // back past the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragBy);
        drag(px(0, 0), px(0, c.dragBy));
        engine.stepHeadless();
        EXPECT_NEAR(contentTop(), c.top, 1e-3f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-4f);
    }
    EXPECT_TRUE(clicks.empty()) << "a drag that starts on a list entry does not click it";

    scroll->setVerticalNormalizedPosition(0.5f);
    engine.stepHeadless();
    EXPECT_NEAR(contentTop(), 400.0f, 1e-3f);
}

// Two entries are 80 high in a viewport of 100, so there is no travel and a downward drag must
// change nothing.
TEST_F(ScrollFixture, ShortContentStaysAtTheTop) {
    build(2);
    drag(px(0, 0), px(0, -60));
    engine.stepHeadless();
    EXPECT_EQ(contentTop(), 350.0f);
}

TEST_F(ScrollFixture, TheViewportClipsDrawingAndTaps) {
    build(5);
    // Item 3 lies below the viewport (content top 350, items 40 high: 230 ... 190).
    tap(px(0, -90));
    EXPECT_TRUE(clicks.empty()) << "a hidden entry under the mask takes no tap";
    // This is y 330, inside entry 0, which spans 350 to 310.
    tap(px(0, 30));
    EXPECT_EQ(clicks, std::vector<int>({0}));
    bool sawClipped = false;
    for (const UIQuad& q : ui.drawList().quads) {
        if (!q.clipped) continue;
        sawClipped = true;
        EXPECT_EQ(q.clip.min, px(-100, -50));
        EXPECT_EQ(q.clip.size, vec2(200, 100));
    }
    // Without this check the loop above would also pass if no quad were clipped at all.
    EXPECT_TRUE(sawClipped);
    // The scrolled-in entry is tappable.
    drag(px(0, 0), px(0, 100));
    engine.stepHeadless();
    clicks.clear();
    // Scrolled by the full 100, the top is at 450 and entry 4 spans 290 to 250, so the tap at y
    // 270 lands on it.
    tap(px(0, -30));
    EXPECT_EQ(clicks, std::vector<int>({4}));
}

TEST_F(ScrollFixture, InertiaGlidesAndSlowsAfterRelease) {
    build(20);
    // Must follow build(), which turns inertia off. The 20 entries are 800 high and leave 700 of
    // travel, so the 60 drag ends far from the clamp.
    scroll->inertia = true;
    using P = UIPointerInput::Phase;
    send(0, px(0, 0), P::Down);
    engine.stepHeadless();
    // Stepping after each move spreads the 60 units over four frames, so the list sees a steady
    // speed and not one jump.
    for (int i = 1; i <= 4; ++i) {
        send(0, px(0, 15.0f * static_cast<float>(i)), P::Move);
        engine.stepHeadless();
    }
    send(0, px(0, 60), P::Up);
    engine.stepHeadless();
    const float released = contentTop();
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100.0f);
    engine.stepFrames(10);
    EXPECT_GT(contentTop(), released) << "keeps moving";
    EXPECT_LT(scroll->velocity().y, speed) << "and slows down";
}
