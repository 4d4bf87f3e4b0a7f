/*
 * Checks what the UI passes produce: quads with their corners, texture coordinates and colours,
 * the object under a pointer, and the progress of fades. Tests build elements on the fixture's
 * canvas or on a world-space one, run a layout or step the engine, and then read the draw list or
 * cast a ray. The draw list shows a change only after the next layout, so each change is followed
 * by one before it is read. The last tests run without a draw list, where fades and pointer hits
 * must still work.
 */
#include "UIFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontTextLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIPolylineDrawer.h"

using namespace engine;

namespace {

// The quads of one element's graphic, found by texture id.
std::vector<UIQuad> quadsWithTexture(const UIDrawList& list, TextureId id) {
    std::vector<UIQuad> out;
    for (const UIQuad& q : list.quads) {
        if (q.texture == id) out.push_back(q);
    }
    return out;
}

}  // namespace

TEST_F(UIFixture, SiblingsDrawInOrderAndGroupsMultiplyAlpha) {
    RectTransform* back = element("Back", nullptr, {0, 0}, {100, 100});
    // Different texture ids tell the two elements' quads apart in the list.
    back->gameObject().addComponent<RawImage>()->setTexture(1);
    RectTransform* front = element("Front", nullptr, {0, 0}, {50, 50});
    auto* raw = front->gameObject().addComponent<RawImage>();
    raw->setTexture(2);
    // The rectangle is a position and a size, so the far corner is at 0.25 + 0.1 = 0.35 and 0.5 +
    // 0.2 = 0.7.
    raw->setUvRect({{0.25f, 0.5f}, {0.1f, 0.2f}});
    raw->setColour({1, 0, 0, 0.8f});
    canvas->gameObject().addComponent<CanvasGroup>()->setAlpha(0.5f);
    front->gameObject().addComponent<CanvasGroup>()->setAlpha(0.5f);
    ui.layoutNow();

    const auto& quads = ui.drawList().quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, 1u);
    EXPECT_EQ(quads[1].texture, 2u);
    EXPECT_EQ(quads[1].uv[0], vec2(0.25f, 0.5f));
    EXPECT_NEAR(quads[1].uv[2].x, 0.35f, 1e-6f);
    EXPECT_NEAR(quads[1].uv[2].y, 0.7f, 1e-6f);
    // Corners 0 and 2 lie diagonally opposite. A 50 by 50 element centred on the canvas therefore
    // runs from -25 to 25.
    EXPECT_EQ(vec2(quads[1].position[0]), px(-25, -25));
    EXPECT_EQ(vec2(quads[1].position[2]), px(25, 25));
    EXPECT_NEAR(quads[0].colour.a, 0.5f, 1e-6f);
    // The colour's own alpha is multiplied by both groups, 0.8 * 0.5 * 0.5 = 0.2. The back element
    // is under the canvas group alone and gets 0.5.
    EXPECT_NEAR(quads[1].colour.a, 0.8f * 0.25f, 1e-6f) << "nested groups multiply";

    back->transform().setAsLastSibling();
    ui.layoutNow();
    EXPECT_EQ(ui.drawList().quads[1].texture, 1u) << "the last sibling draws on top";
    EXPECT_EQ(ui.raycast(px(0, 0)), &back->gameObject()) << "and catches the pointer first";
}

TEST_F(UIFixture, FilledImagesShowTheirFillAmount) {
    RectTransform* bar = element("Fuel", nullptr, {0, 0}, {210, 20});
    auto* image = bar->gameObject().addComponent<UIImage>();
    // The sprite takes 128 of the texture's 256 pixels in width, so its texture coordinates end at
    // 0.5 when the bar is full.
    image->setSprite(Sprite{5, {256, 64}, {{0, 0}, {128, 32}}, {0.5f, 0.5f}});
    image->setType(ImageType::Filled);
    struct Case {
        int origin;
        float amount, left, right, uvRight;
    };
    // Origin 0 keeps the left end: half of 210 runs from -105 to 0, and the texture is cut at
    // 0.25. Origin 1 keeps the right end: a quarter is 52.5 wide, from 52.5 to 105, and the right
    // texture edge stays at 0.5.
    const Case cases[] = {
        {0, 1.0f, -105, 105, 0.5f},
        {0, 0.5f, -105, 0, 0.25f},
        {1, 0.25f, 52.5f, 105, 0.5f},
    };
    for (const Case& c : cases) {
        image->setFillOrigin(c.origin);
        image->setFillAmount(c.amount);
        ui.layoutNow();
        ASSERT_EQ(ui.drawList().quads.size(), 1u);
        const UIQuad& q = ui.drawList().quads[0];
        EXPECT_NEAR(q.position[0].x, px(c.left, 0).x, 1e-3f) << c.amount;
        EXPECT_NEAR(q.position[2].x, px(c.right, 0).x, 1e-3f) << c.amount;
        EXPECT_NEAR(q.uv[2].x, c.uvRight, 1e-5f) << c.amount;
    }
    image->setFillAmount(0.0f);
    ui.layoutNow();
    // An empty bar adds no quad at all, not one of zero width.
    EXPECT_TRUE(ui.drawList().quads.empty());
}

TEST_F(UIFixture, FadesRunOnScaledOrRealTime) {
    RectTransform* a = element("Scaled", nullptr, {0, 0}, {10, 10});
    auto* scaled = a->gameObject().addComponent<UIImage>();
    RectTransform* b = element("Unscaled", nullptr, {0, 0}, {10, 10});
    auto* unscaled = b->gameObject().addComponent<UIImage>();
    // The last argument chooses the clock: false follows the time scale, true runs on real time.
    scaled->crossFadeAlpha(0.0f, 0.5f, false);
    unscaled->crossFadeAlpha(0.0f, 0.5f, true);
    engine.stepSeconds(0.25);
    EXPECT_NEAR(scaled->fadeTint().a, 0.5f, 0.02f);
    EXPECT_NEAR(unscaled->fadeTint().a, 0.5f, 0.02f);

    engine.time().timeScale = 0.0f;  // paused: only the real-time fade goes on
    engine.stepSeconds(0.5);
    EXPECT_NEAR(scaled->fadeTint().a, 0.5f, 0.02f);
    EXPECT_EQ(unscaled->fadeTint().a, 0.0f);
    EXPECT_FALSE(unscaled->fading());
    engine.time().timeScale = 1.0f;
    // The scaled fade stood at 0.25 seconds during the pause. Another 0.3 takes it past its length
    // of 0.5.
    engine.stepSeconds(0.3);
    EXPECT_EQ(scaled->fadeTint().a, 0.0f);

    // A colour fade keeps the colour that was set and leaves alpha alone without useAlpha.
    scaled->setColour({0.5f, 0.5f, 0.5f, 1.0f});
    scaled->crossFadeColor({1, 0, 0, 1}, 0.2f, false, false);
    engine.stepSeconds(0.3);
    // The tint's alpha is still 0 from the earlier fade, although the target colour has alpha 1.
    // The drawn colour is colour times tint, which gives 0.5 for red and 0 for the rest.
    EXPECT_EQ(scaled->fadeTint(), vec4(1, 0, 0, 0));
    EXPECT_EQ(scaled->colour(), vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(scaled->drawColour(), vec4(0.5f, 0, 0, 0));
}

TEST_F(UIFixture, PolylineMakesASegmentQuadAndABevelPerBend) {
    RectTransform* rt = element("Route", nullptr, {0, 0}, {0, 0});
    auto* line = rt->gameObject().addComponent<UIPolylineDrawer>();
    line->setThickness(4);
    line->setColour({0, 1, 0, 1});
    line->setPoints({{0, 0}, {100, 0}, {100, 100}});
    ui.layoutNow();
    // This refers to the list itself, not a copy, so it is read before the next layout rebuilds
    // the list.
    const auto& q = ui.drawList().quads;
    ASSERT_EQ(q.size(), 3u);  // segment, bevel, segment
    // Half the thickness lies on each side of the line, here 2 units. Corners 0 and 1 run along
    // the right-hand side seen in the line's direction, corner 2 is at the end on the left. For
    // the segment going up, the right is +x, so it starts at 102 and ends at 98.
    EXPECT_EQ(vec2(q[0].position[0]), px(0, -2));
    EXPECT_EQ(vec2(q[0].position[1]), px(100, -2));
    EXPECT_EQ(vec2(q[0].position[2]), px(100, 2));
    EXPECT_EQ(vec2(q[2].position[0]), px(102, 0));
    EXPECT_EQ(vec2(q[2].position[2]), px(98, 100));
    EXPECT_EQ(q[0].colour, vec4(0, 1, 0, 1));

    // The minimap blanks the line with repeated points before it sets the new route.
    line->setPoints(std::vector<vec2>(5, vec2(0.0f)));
    ui.layoutNow();
    EXPECT_TRUE(ui.drawList().quads.empty());
    line->setPoints({{0, 0}});
    ui.layoutNow();
    EXPECT_TRUE(ui.drawList().quads.empty());
}

TEST_F(UIFixture, WorldSpaceCanvasPlacesTextInTheWorld) {
    GameObject* sign = engine.world().createObject("Placa");
    auto* signCanvas = sign->addComponent<Canvas>();
    signCanvas->setRenderMode(CanvasRenderMode::WorldSpace);
    sign->getComponent<RectTransform>()->setSizeDelta({200, 100});
    sign->transform().setPosition({10, 3, 50});
    sign->transform().setLocalScale(vec3(0.01f));  // a layout unit is a centimetre
    GameObject* label = engine.world().createObject("Line1", &sign->transform());
    auto* rt = label->addComponent<RectTransform>();
    rt->stretch();
    auto* text = label->addComponent<Text>();
    text->setText("GRAZ 12");
    text->setFontSize(20);
    text->setAlignment(UIAnchor::MiddleCentre);
    ui.layoutNow();

    // One layer belongs to the fixture's screen canvas and the other to the sign; the sign's comes
    // last.
    ASSERT_EQ(ui.drawList().layers.size(), 2u);
    const UIDrawLayer& world = ui.drawList().layers.back();
    EXPECT_TRUE(world.worldSpace);
    EXPECT_EQ(world.quadCount, 6u) << "one quad a character, none for the space";
    const UIQuad& first = ui.drawList().quads[world.firstQuad];
    // Monospace: 7 characters of 12 units centred in 200 units = 8.4 cm wide at 1 cm a unit.
    EXPECT_NEAR(first.position[0].x, 10.0f - 0.42f, 1e-4f);
    EXPECT_NEAR(first.position[0].z, 50.0f, 1e-4f);
    // The lower edge of the characters lies 12 units below the sign's centre, 0.12 at this scale.
    EXPECT_NEAR(first.position[0].y, 3.0f - 0.12f, 1e-4f);
    EXPECT_EQ(ui.raycast(px(0, 0)), nullptr) << "screen pointers do not hit world canvases";
}

TEST_F(UIFixture, TrueTypeTextPlugsIntoTheTextComponent) {
    FontSet fonts = FontSet::loadDefault();
    if (fonts.size() < 2) GTEST_SKIP() << "the Latin and CJK system fonts are not installed";
    // The number is the texture id given to the glyph atlas; the text's quads are picked out by it
    // below.
    auto engineOwned = std::make_unique<FontTextLayout>(std::move(fonts), 42);
    // The pointer is taken before ownership moves to the UI, and stays valid as long as the UI
    // keeps this text engine.
    FontTextLayout* font = engineOwned.get();
    ui.setTextEngine(std::move(engineOwned));
    ui.setScreenSize({1600, 1200});  // canvas scale 2: glyphs baked at twice the layout size

    RectTransform* rt = element("Welcome", nullptr, {0, 0}, {600, 100});
    auto* text = rt->gameObject().addComponent<Text>();
    text->setText("欢迎来到 MUNICH");
    text->setFontSize(24);
    text->setAlignment(UIAnchor::MiddleCentre);
    text->setColour({1, 1, 0, 1});
    ui.layoutNow();

    const auto quads = quadsWithTexture(ui.drawList(), 42);
    // Four Chinese characters and six Latin letters; the space makes no quad.
    ASSERT_EQ(quads.size(), 10u);
    EXPECT_EQ(text->lastLayout().missingGlyphs, 0) << "the CJK fallback face has the characters";
    EXPECT_EQ(quads[0].colour, vec4(1, 1, 0, 1));
    // Centred: the text's ink sits around the screen centre.
    const float left = quads.front().position[0].x, right = quads.back().position[1].x;
    // The middle of a screen 1600 wide is 800. The tolerance allows for the blank margins in the
    // outer glyphs, which shift the ink a little off centre.
    EXPECT_NEAR((left + right) * 0.5f, 800.0f, 12.0f);
    EXPECT_GT(quads[0].position[2].y, quads[0].position[0].y) << "y up";
    EXPECT_LT(quads[0].uv[2].y, quads[0].uv[0].y) << "the atlas top row goes at the quad top";
    // The ten characters are all different, so the atlas needs a glyph for each.
    EXPECT_GT(font->atlas().glyphCount(), 9u);
}

// Headless, the world-space canvases are passed over while no fade runs; a fade started on one
// still runs to its end, and a graphic destroyed mid-fade no longer counts as fading.
TEST_F(UIFixture, HeadlessWorldSpaceFadesRunWhileTheCanvasesAreSkipped) {
    ui.setBuildsDrawList(false);
    GameObject* sign = engine.world().createObject("Sign");
    sign->addComponent<Canvas>()->setRenderMode(CanvasRenderMode::WorldSpace);
    GameObject* face = engine.world().createObject("Face", &sign->transform());
    face->addComponent<RectTransform>()->stretch();
    auto* image = face->addComponent<UIImage>();
    // The count is shared by all graphics, so the test compares against its starting value and not
    // against zero.
    const int before = Graphic::runningFades();
    engine.stepSeconds(0.1);
    EXPECT_EQ(image->fadeTint().a, 1.0f);

    image->crossFadeAlpha(0.0f, 0.5f, true);
    EXPECT_EQ(Graphic::runningFades(), before + 1);
    engine.stepSeconds(0.25);
    EXPECT_NEAR(image->fadeTint().a, 0.5f, 0.02f);
    // With the quarter second before it, this makes 0.75 seconds, past the fade's length of 0.5.
    engine.stepSeconds(0.5);
    EXPECT_EQ(image->fadeTint().a, 0.0f);
    EXPECT_EQ(Graphic::runningFades(), before);

    image->crossFadeAlpha(1.0f, 0.5f, true);
    image->crossFadeAlpha(0.5f, 0.5f, true);  // a fade replacing a running one counts once
    EXPECT_EQ(Graphic::runningFades(), before + 1);
    face->destroy();
    // The destroyed object is freed at the end of a frame, so one must run before the count can
    // drop.
    engine.stepHeadless();
    EXPECT_EQ(Graphic::runningFades(), before);
}

// The passes walk a kept list of the canvas's active objects: a change of order or an object
// gone must reach it, also one that left no component behind.
TEST_F(UIFixture, TheKeptWalkFollowsOrderAndRemovals) {
    RectTransform* a = element("A", nullptr, {0, 0}, {50, 50});
    a->gameObject().addComponent<UIImage>();
    RectTransform* b = element("B", nullptr, {0, 0}, {50, 50});
    b->gameObject().addComponent<UIImage>();
    // Having no components, the spacer gives no component removal from which the kept list could
    // learn that it is gone.
    GameObject* spacer = engine.world().createObject("Spacer", &a->transform());  // no components
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(0, 0)), &b->gameObject()) << "the later sibling is drawn on top";

    a->transform().setAsLastSibling();
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(0, 0)), &a->gameObject());

    spacer->destroy();
    engine.stepHeadless();  // freed at the end of the frame
    // The first step frees the spacer, and this one walks the list afterwards. A list still
    // holding the freed object would be caught here.
    engine.stepHeadless();
    // With the top element inactive, the pointer must fall through to the one beneath it, which
    // shows that the list also follows changes of activity.
    a->gameObject().setActive(false);
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(0, 0)), &b->gameObject());
}
