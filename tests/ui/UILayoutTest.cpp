/*
 * Checks the numbers that layout produces, from the canvas scale down to single elements. The
 * tests build a few elements on the fixture's canvas, run a layout pass directly and compare rects
 * in pixels or layout units with values worked out by hand. Changes to anchors, Transforms or
 * groups show up in the rects after the next pass, which is why a layoutNow() stands between a
 * change and its check. Positions are mostly given from the screen centre through px(), which
 * holds only for the 800 x 600 screen.
 */
#include "UIFixture.h"

#include <functional>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

using namespace engine;

// The scale blends the width ratio and the height ratio as powers, weighted by match. For 1600 x
// 600 against 800 x 600 the ratios are 2 and 1, so match 0.5 gives the square root of 2, about
// 1.414, and not the average 1.5.
TEST_F(UIFixture, CanvasScaleFollowsTheReferenceResolution) {
    struct Case {
        vec2 screen, reference;
        float match, scale;
    };
    const Case cases[] = {
        {{800, 600}, {800, 600}, 0.0f, 1.0f},
        {{1600, 1200}, {800, 600}, 0.5f, 2.0f},
        {{1600, 600}, {800, 600}, 0.0f, 2.0f},   // width decides
        {{1600, 600}, {800, 600}, 1.0f, 1.0f},   // height decides
        {{1600, 600}, {800, 600}, 0.5f, 1.41421356f},
        {{1920, 1080}, {1280, 720}, 1.0f, 1.5f},
    };
    for (const Case& c : cases) {
        canvas->setReferenceResolution(c.reference);
        canvas->setMatchWidthOrHeight(c.match);
        // The screen size is passed in as an argument, so the cases need neither a layout pass nor
        // a change of the real screen.
        EXPECT_NEAR(canvas->scaleFactorFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // The root covers the screen in layout units and a corner-anchored child lands on its corner.
    ui.setScreenSize({1600, 1200});
    // The loop left match at 1 and the reference at 1280 x 720. Both are set again so that the
    // 1600 x 1200 screen gives a scale of exactly 2.
    canvas->setMatchWidthOrHeight(0.5f);
    canvas->setReferenceResolution({800, 600});
    RectTransform* corner = element("Corner", nullptr, {10, 10}, {50, 20});
    // element() anchors at the centre, so the element is placed again at the lower-left corner,
    // with its pivot there too. At scale 2 the offset of 10 units becomes 20 pixels and 50 x 20
    // becomes 100 x 40; canvasRect() stays in units.
    corner->place({0, 0}, {10, 10}, {50, 20});
    ui.layoutNow();
    EXPECT_EQ(canvas->getComponent<RectTransform>()->size(), vec2(800, 600));
    EXPECT_EQ(corner->screenRect().min, vec2(20, 20));
    EXPECT_EQ(corner->screenRect().size, vec2(100, 40));
    EXPECT_EQ(corner->canvasRect().min, vec2(10, 10));
}

// The panel spans -200 to 200 by -100 to 100 around the centre. A margin of 10 puts the lower-left
// of Fill at (-190, -90) with size 380 x 180, and Tag's upper-right corner sits 5 units inside the
// panel's, at (195, 95).
TEST_F(UIFixture, AnchorsStretchAndTheTransformStaysInStep) {
    RectTransform* panel = element("Panel", nullptr, {0, 0}, {400, 200});
    RectTransform* fill = element("Fill", &panel->gameObject(), {0, 0}, {0, 0});
    fill->stretch(10.0f);
    RectTransform* tag = element("Tag", &panel->gameObject(), {0, 0}, {20, 20});
    tag->place({1, 1}, {-5, -5}, {20, 20});  // upper-right corner, pivot there
    ui.layoutNow();
    EXPECT_EQ(fill->screenRect().min, px(-190, -90));
    EXPECT_EQ(fill->screenRect().size, vec2(380, 180));
    EXPECT_EQ(tag->screenRect().max(), px(195, 95));
    EXPECT_EQ(vec2(tag->transform().localPosition()), vec2(195, 95)) << "local position from the parent's pivot";
    EXPECT_EQ(vec2(tag->transform().position()), px(195, 95)) << "world position of a screen element is in pixels";

    // Moving the Transform directly (as the minimap does) moves the element.
    tag->transform().setLocalPosition({0, 0, 0});
    ui.layoutNow();
    // The layout pass turns the Transform's position back into an anchored one: the pivot is now
    // at the panel's centre, and the anchor at its corner (200, 100), so the offset is (-200,
    // -100).
    EXPECT_EQ(tag->anchoredPosition(), vec2(-200, -100));
    EXPECT_EQ(tag->screenRect().max(), px(0, 0));
    // The later write wins: the anchored position replaces what the Transform said, and the pass
    // writes back 200 - 10 and 100 - 10.
    tag->setAnchoredPosition({-10, -10});
    ui.layoutNow();
    EXPECT_EQ(vec2(tag->transform().localPosition()), vec2(190, 90));
}

TEST_F(UIFixture, VerticalListKeepsSiblingOrderAndFitsItsContent) {
    RectTransform* content = element("Content", nullptr, {0, 0}, {200, 0});
    // With anchor and pivot at the top centre, the height found by the fitter extends downwards
    // and the top edge stays at y 600.
    content->place({0.5f, 1.0f}, {0, 0}, {200, 0});  // hangs from the top of the screen
    auto* group = content->gameObject().addComponent<VerticalLayoutGroup>();
    // The first two values apply to the left and right, the last two to top and bottom, which
    // gives children 200 - 4 - 4 = 192 of width and a first top edge at 600 - 5 = 595.
    group->padding = {4, 4, 5, 5};
    group->spacing = 2;
    group->controlChildWidth = true;
    group->controlChildHeight = false;
    content->gameObject().addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    RectTransform* items[3];
    const char* names[] = {"BERLIN", "GRAZ", "MILAN"};
    for (int i = 0; i < 3; ++i) items[i] = element(names[i], &content->gameObject(), {0, 0}, {100, 20});

    ui.layoutNow();
    EXPECT_EQ(content->size().y, 5 + 20 * 3 + 2 * 2 + 5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // One step down the list is 20 of height plus 2 of spacing, so the tops are at 595, 573
        // and 551.
        EXPECT_EQ(items[i]->screenRect().max().y, 600.0f - 5.0f - 22.0f * static_cast<float>(i));
        EXPECT_EQ(items[i]->screenRect().size, vec2(192, 20)) << "width controlled and expanded, height kept";
        EXPECT_EQ(items[i]->screenRect().min.x, 300.0f + 4.0f);
    }

    // The sibling order is now GRAZ, MILAN, BERLIN. With GRAZ inactive, MILAN takes the first slot
    // at 595 and BERLIN the second at 573, and the content shrinks from 74 to 52.
    items[0]->transform().setAsLastSibling();  // BERLIN goes to the end of the list
    items[1]->gameObject().setActive(false);   // an inactive entry leaves no gap
    ui.layoutNow();
    EXPECT_EQ(items[2]->screenRect().max().y, 595.0f);
    EXPECT_EQ(items[0]->screenRect().max().y, 573.0f);
    EXPECT_EQ(content->size().y, 5 + 20 * 2 + 2 + 5);

    // An element that ignores layout is left where it is.
    items[1]->gameObject().setActive(true);
    // GRAZ is active again, but the height must stay 52: an ignored child adds neither its own 20
    // nor a gap of 2.
    auto* ignored = items[1]->gameObject().addComponent<LayoutElement>();
    ignored->ignoreLayout = true;
    ui.layoutNow();
    EXPECT_EQ(content->size().y, 5 + 20 * 2 + 2 + 5);
}

// Three children of 30 with two gaps of 10 take 110 of the row's 300. Centred they start at (300 -
// 110) / 2 = 95, aligned right at 190. When controlled and expanded, each gets (300 - 20) / 3,
// about 93.33, and the full height, hence a bottom of 0.
TEST_F(UIFixture, HorizontalRowAlignsAndExpandsChildren) {
    struct Case {
        UIAnchor align;
        bool control, expand;
        float firstX, firstY, width;  // first child's left/bottom in pixels from the row's left/bottom
    };
    const Case cases[] = {
        {UIAnchor::UpperLeft, false, false, 0, 60, 30},
        {UIAnchor::MiddleCentre, false, false, 95, 30, 30},   // 300 wide, children take 3*30+2*10
        {UIAnchor::LowerRight, false, false, 190, 0, 30},
        {UIAnchor::UpperLeft, true, true, 0, 0, 300.0f / 3 - 20.0f / 3},  // fill the row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        // The first case finds no row. Later ones destroy the last one and step a frame, so that
        // it is gone before another object named Row is created.
        if (GameObject* old = engine.world().find("Row")) {
            old->destroy();
            engine.stepHeadless();
        }
        RectTransform* row = element("Row", nullptr, {0, 0}, {300, 100});
        auto* g = row->gameObject().addComponent<HorizontalLayoutGroup>();
        g->spacing = 10;
        g->childAlignment = c.align;
        g->controlChildWidth = g->controlChildHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        RectTransform* first = element("A", &row->gameObject(), {0, 0}, {30, 40});
        for (const char* n : {"B", "C"}) element(n, &row->gameObject(), {0, 0}, {30, 40});
        ui.layoutNow();
        // Measuring from the row's own corner keeps the expected values free of where the row lies
        // on the screen.
        const vec2 rowMin = row->screenRect().min;
        EXPECT_NEAR(first->screenRect().min.x - rowMin.x, c.firstX, 1e-3f);
        EXPECT_NEAR(first->screenRect().min.y - rowMin.y, c.firstY, 1e-3f);
        EXPECT_NEAR(first->screenRect().size.x, c.width, 1e-3f);
    }
}

TEST_F(UIFixture, FittersTakeTextAndImageSizes) {
    RectTransform* label = element("Label", nullptr, {0, 0}, {10, 10});
    auto* text = label->gameObject().addComponent<Text>();
    text->setText("MUNICH\nGRAZ");
    text->setFontSize(10);
    auto* fit = label->gameObject().addComponent<ContentSizeFitter>();
    // Both axes are fitted, so the starting size of 10 x 10 must vanish: the longest line, MUNICH,
    // has 6 characters of 6 units each, and two lines of 12 make 24.
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;

    RectTransform* icon = element("Icon", nullptr, {0, 0}, {10, 10});
    auto* image = icon->gameObject().addComponent<UIImage>();
    // The native size comes from the sprite's 64 x 32 rect and not from the 256 x 256 before it;
    // the last pair ends up as the element's pivot.
    image->setSprite(Sprite{7, {256, 256}, {{0, 0}, {64, 32}}, {0, 1}});
    image->setNativeSize(true);

    ui.layoutNow();
    // Monospace stand-in: 0.6 em a character, 1.2 em a line.
    EXPECT_NEAR(label->size().x, 6 * 6.0f, 1e-4f);
    EXPECT_NEAR(label->size().y, 2 * 12.0f, 1e-4f);
    EXPECT_EQ(icon->size(), vec2(64, 32));
    EXPECT_EQ(icon->pivot(), vec2(0, 1));
}

// An element keeps its matrix while nothing above it or on its Transform moved: every kind of
// move must still reach it, also one that leaves its parent's own matrix as it was.
TEST_F(UIFixture, KeptMatricesFollowEveryMoveAbove) {
    // Dot's centre is 10 to the right of Left's centre, at -190; half its size of 4 puts its
    // corner at (-192, -2).
    RectTransform* left = element("Left", nullptr, {-200, 0}, {100, 100});
    RectTransform* right = element("Right", nullptr, {200, 0}, {100, 100});
    RectTransform* dot = element("Dot", &left->gameObject(), {10, 0}, {4, 4});
    ui.layoutNow();
    ui.layoutNow();  // a second pass with nothing changed keeps the place
    EXPECT_EQ(dot->screenRect().min, px(-192, -2));

    struct Case {
        const char* move;
        std::function<void()> apply;
        vec2 min, size;
    };
    // The moves add up. The 90 degree turn swings the offset (10, 0) to (0, 10), so the centre is
    // (-100, 60) and the corner (-102, 58). Doubling the scale moves the corner by another 2. The
    // new parent keeps local values, giving a centre of (210, 0). On the 1600 x 1200 screen that
    // centre is at 800 + 2 * 210 = 1220, less 8 for half the size.
    const Case cases[] = {
        {"parent anchored position", [&] { left->setAnchoredPosition({-100, 0}); }, px(-92, -2), {4, 4}},
        {"parent Transform moved", [&] { left->transform().setLocalPosition({-100, 50, 0}); }, px(-92, 48), {4, 4}},
        {"parent turned", [&] { left->transform().setLocalEulerAngles({0, 0, 90}); }, px(-102, 58), {4, 4}},
        {"own scale", [&] { dot->transform().setLocalScale({2, 2, 1}); }, px(-104, 56), {8, 8}},
        {"new parent", [&] { dot->transform().setParent(&right->transform(), false); }, px(206, -4), {8, 8}},
        {"screen size", [&] { ui.setScreenSize({1600, 1200}); }, {1212, 592}, {16, 16}},
    };
    for (const Case& c : cases) {
        c.apply();
        ui.layoutNow();
        const UIRect r = dot->screenRect();
        EXPECT_NEAR(r.min.x, c.min.x, 1e-3f) << c.move;
        EXPECT_NEAR(r.min.y, c.min.y, 1e-3f) << c.move;
        EXPECT_NEAR(r.size.x, c.size.x, 1e-3f) << c.move;
        EXPECT_NEAR(r.size.y, c.size.y, 1e-3f) << c.move;
    }
}
