/*
 * Checks that a layout pass which reuses earlier placements ends up where a pass that places
 * everything would. A fixture builds one HUD on the shared canvas; the first test changes one
 * input at a time, lays out, takes a snapshot, forces a full pass and compares the two snapshots.
 * The changes add up, because a step works on the HUD as the previous step left it. The second
 * test turns to pointer targets with no draw list built: it flips raycast switches and moves a
 * mask, steps a frame, and asks which object a screen point hits.
 */
#include "UIFixture.h"

#include <cstring>
#include <functional>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

using namespace engine;

namespace {

// Compares bytes and not values, so no tolerance hides a small drift: 0.0f and -0.0f count as
// different, while a NaN equals an identical NaN. T has to be trivially copyable for this to mean
// anything.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// A small HUD: a panel with a fitted row of labels, a column of fixed size, a plain object
// between two elements, a turning needle with a tip, a stretched backdrop and a scrolled list.
struct Hud {
    // These are plain pointers to components made through the engine's world; the struct owns
    // nothing. Steps use the named fields to reach the input they change.
    RectTransform *panel, *row, *labels[3], *column, *cells[2], *dot, *needle, *tip, *back, *list;
    ScrollRect* scroll;
    Text* text;
    LayoutElement *wide, *tall;
    HorizontalLayoutGroup* group;
    VerticalLayoutGroup* stack;
    GameObject* plain;
    // Holds the elements in creation order, parents before their children. It includes View and
    // Entry, which have no field of their own, so they are compared as well.
    std::vector<RectTransform*> all;
};

}  // namespace

// Elements whose inputs did not change keep their last placement; every way of changing an
// input must still reach them. Checked bit for bit against a layout that places everything (a
// change of the world's structure makes the canvas's lists anew).
struct KeptLayoutFixture : UIFixture {
    Hud hud;

    // The base constructor has already run here, so the canvas exists and can serve as the root of
    // the HUD.
    KeptLayoutFixture() { hud = build(&canvas->gameObject()); }

    // The parameter hud hides the member of the same name on purpose of use: build() is still
    // filling a local Hud, and the member is assigned only when build() returns. Passing the
    // member here would lose the entry in that assignment.
    RectTransform* at(GameObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size, Hud& hud) {
        GameObject* o = engine.world().createObject(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->place(anchor, position, size);
        hud.all.push_back(rt);
        return rt;
    }

    Hud build(GameObject* root) {
        Hud h;
        h.panel = at(root, "Panel", {0.5f, 0.5f}, {20, -10}, {300, 200}, h);
        h.row = at(&h.panel->gameObject(), "Row", {0, 1}, {10, -10}, {0, 40}, h);
        // The row starts with width 0 and gets its real width from the fitter, which sums up what
        // the labels prefer. A new text in one label therefore has to travel up to the row and
        // back down to the labels beside it.
        h.group = h.row->gameObject().addComponent<HorizontalLayoutGroup>();
        h.group->spacing = 4;
        h.group->controlChildWidth = true;
        h.group->childForceExpandWidth = false;
        h.row->gameObject().addComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
        const char* names[] = {"GRAZ", "MILAN", "ZURICH"};
        for (int i = 0; i < 3; ++i) {
            h.labels[i] = at(&h.row->gameObject(), names[i], {0.5f, 0.5f}, {0, 0}, {10, 30}, h);
            auto* t = h.labels[i]->gameObject().addComponent<Text>();
            t->setText(names[i]);
            t->setFontSize(10);
            if (i == 0) h.text = t;
        }
        h.wide = h.labels[2]->gameObject().addComponent<LayoutElement>();
        h.column = at(&h.panel->gameObject(), "Column", {1, 1}, {-10, -10}, {60, 120}, h);
        h.column->setPivot({1, 1});
        // The column has no fitter and stays 60 x 120. When a cell's preferred height goes from 25
        // to 40, the column's own rect does not change, yet the cells inside must still be placed
        // again.
        h.stack = h.column->gameObject().addComponent<VerticalLayoutGroup>();
        h.stack->controlChildHeight = true;
        h.stack->childForceExpandHeight = false;
        for (RectTransform*& cell : h.cells) {
            cell = at(&h.column->gameObject(), "Cell", {0.5f, 0.5f}, {0, 0}, {20, 20}, h);
            cell->gameObject().addComponent<LayoutElement>()->preferredHeight = 25;
        }
        h.tall = h.cells[0]->gameObject().getComponent<LayoutElement>();
        // This object has a Transform but no RectTransform, so Dot's parent is not a layout
        // element. Moving it changes no rect input at all; Dot can learn of the move only through
        // the Transform chain.
        h.plain = engine.world().createObject("Plain", &h.panel->transform());
        h.plain->transform().setLocalPosition({-30, 5, 0});
        h.dot = at(h.plain, "Dot", {0.5f, 0.5f}, {3, 4}, {6, 6}, h);
        h.needle = at(&h.panel->gameObject(), "Needle", {0.5f, 0}, {0, 20}, {4, 60}, h);
        // With the pivot at the foot, turning the needle swings Tip around the lower end, so a
        // rotation that leaves the needle's size and anchors alone still moves its child.
        h.needle->setPivot({0.5f, 0});
        h.tip = at(&h.needle->gameObject(), "Tip", {0.5f, 1}, {0, -2}, {8, 8}, h);
        h.back = at(&h.panel->gameObject(), "Back", {0, 0}, {0, 0}, {0, 0}, h);
        // Replaces the zero size with a margin of 6 on all sides: in the 300 x 200 panel the
        // backdrop becomes 288 x 188 and follows the panel's size from then on.
        h.back->stretch(6.0f);
        RectTransform* view = at(root, "View", {0, 0}, {10, 10}, {100, 80}, h);
        view->setPivot({0, 0});
        view->gameObject().addComponent<RectMask2D>();
        h.scroll = view->gameObject().addComponent<ScrollRect>();
        h.scroll->horizontal = false;
        // The list is 300 tall in a view of 80, which leaves 220 units to scroll. The later step
        // that sets its position to 900 is thus far beyond the end.
        h.list = at(&view->gameObject(), "List", {0, 1}, {0, 0}, {100, 300}, h);
        h.list->setPivot({0, 1});
        h.scroll->setContent(h.list);
        at(&h.list->gameObject(), "Entry", {0.5f, 1}, {0, -20}, {90, 30}, h);
        return h;
    }

    // Besides the resulting rect and matrix this records the local position, anchored position and
    // size delta, since layout can write those back and a kept element must agree on them too.
    struct Placed {
        UIRect rect;
        mat4 matrix;
        vec3 local;
        vec2 anchored, size;
    };

    std::vector<Placed> snapshot() const {
        std::vector<Placed> out;
        for (const RectTransform* rt : hud.all) {
            out.push_back({rt->rect(), rt->outputMatrix(), rt->transform().localPosition(), rt->anchoredPosition(),
                           rt->sizeDelta()});
        }
        return out;
    }

    // Lays out as a frame would, then again with everything placed anew.
    void expectLikeAFullLayout(const std::string& step) {
        // The order matters: the first pass may keep placements, and its results must be copied
        // before the structure change forces the second pass to overwrite them. The full pass also
        // gives the next step a sound start, so a stale element in one step does not spill into
        // later ones.
        ui.layoutNow();
        const std::vector<Placed> kept = snapshot();
        engine.world().noteStructureChange();
        ui.layoutNow();
        const std::vector<Placed> full = snapshot();
        // Index i means the same element in both snapshots because each walks hud.all in order.
        for (std::size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(step + ": " + hud.all[i]->gameObject().name());
            EXPECT_TRUE(sameBits(kept[i].rect, full[i].rect));
            EXPECT_TRUE(sameBits(kept[i].matrix, full[i].matrix));
            EXPECT_TRUE(sameBits(kept[i].local, full[i].local));
            EXPECT_TRUE(sameBits(kept[i].anchored, full[i].anchored));
            EXPECT_TRUE(sameBits(kept[i].size, full[i].size));
        }
    }
};

TEST_F(KeptLayoutFixture, KeptPlacementsMatchAFullLayoutThroughEveryKindOfChange) {
    struct Step {
        const char* change;
        std::function<void(Hud&)> apply;
    };
    // The first and last entries change nothing, to cover a pass that can keep everything. The
    // others reach layout by different routes: component fields, RectTransform setters, direct
    // Transform writes, activation and scrolling. The lambdas take the Hud as a parameter, so the
    // table itself captures nothing.
    const Step steps[] = {
        {"nothing", [](Hud&) {}},
        {"a label's text", [](Hud& h) { h.text->setText("SALZBURGH"); }},
        {"a layout element's width", [](Hud& h) { h.wide->preferredWidth = 70; }},
        {"the group's spacing", [](Hud& h) { h.group->spacing = 9; }},
        {"a cell's height in a column of fixed size", [](Hud& h) { h.tall->preferredHeight = 40; }},
        {"the column's spacing", [](Hud& h) { h.stack->spacing = 3; }},
        {"the panel's anchored position", [](Hud& h) { h.panel->setAnchoredPosition({-40, 30}); }},
        {"the needle turned on its Transform", [](Hud& h) { h.needle->transform().setLocalEulerAngles({0, 0, 35}); }},
        {"the plain object moved", [](Hud& h) { h.plain->transform().setLocalPosition({12, -7, 0}); }},
        {"the tip moved through its rect", [](Hud& h) { h.tip->setLocalPosition({5, 40, 0}); }},
        {"the tip moved on its Transform", [](Hud& h) { h.tip->transform().setLocalPosition({-5, 20, 0}); }},
        {"a grouped label moved on its Transform", [](Hud& h) { h.labels[1]->transform().setLocalPosition({1, 1, 0}); }},
        {"a grouped label scaled", [](Hud& h) { h.labels[1]->transform().setLocalScale({2, 2, 1}); }},
        {"the panel's pivot", [](Hud& h) { h.panel->setPivot({0, 1}); }},
        {"the backdrop's size", [](Hud& h) { h.back->setSize({100, 50}); }},
        {"the panel's anchors", [](Hud& h) { h.panel->setAnchors({0.1f, 0.2f}, {0.6f, 0.7f}); }},
        {"a label switched off", [](Hud& h) { h.labels[0]->gameObject().setActive(false); }},
        {"the list scrolled", [](Hud& h) { h.scroll->setVerticalNormalizedPosition(0.25f); }},
        {"the list's content moved past its end", [](Hud& h) { h.list->setAnchoredPosition({0, 900}); }},
        {"nothing again", [](Hud&) {}},
    };
    expectLikeAFullLayout("first layout");
    for (const Step& s : steps) {
        s.apply(hud);
        expectLikeAFullLayout(s.change);
    }
    // 1280 x 720 appears twice so that setting an unchanged size is covered too.
    for (vec2 screen : {vec2(1280, 720), vec2(1280, 720), vec2(640, 480)}) {
        ui.setScreenSize(screen);
        expectLikeAFullLayout("screen " + std::to_string(screen.x));
    }
    // The screen is 640 x 480 by now, so the scale drops from 0.8 to 0.625 (640 / 1024 and 480 /
    // 768) without any change to the screen itself.
    canvas->setReferenceResolution({1024, 768});
    expectLikeAFullLayout("reference resolution");
}

// Headless, the pointer targets are gathered again only when what they depend on changed: a
// graphic's pointer switch, a mask's rect, the objects themselves.
TEST_F(UIFixture, HeadlessPointerTargetsFollowSwitchesAndMasks) {
    ui.setBuildsDrawList(false);
    RectTransform* under = element("Under", nullptr, {0, 0}, {100, 100});
    under->gameObject().addComponent<UIImage>();
    // Over has the same rect as Under and comes later among the siblings, so it would win the
    // raycast; with its switch off the hit falls through to Under.
    RectTransform* over = element("Over", nullptr, {0, 0}, {100, 100});
    UIImage* overImage = over->gameObject().addComponent<UIImage>();
    overImage->setRaycastTarget(false);
    // The mask spans x 175 to 225 from the screen centre, while its child Inside spans 100 to 300.
    // The point at 260 is therefore within Inside but cut off by the mask.
    RectTransform* window = element("Window", nullptr, {200, 0}, {50, 50});
    window->gameObject().addComponent<RectMask2D>();
    RectTransform* inside = element("Inside", &window->gameObject(), {0, 0}, {200, 200});
    inside->gameObject().addComponent<UIImage>();
    engine.stepHeadless();
    // The second frame has no changes, so the checks below also cover targets carried over from
    // the frame before.
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(0, 0)), &under->gameObject());
    EXPECT_EQ(ui.raycast(px(260, 0)), nullptr) << "outside the mask";

    overImage->setRaycastTarget(true);
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(0, 0)), &over->gameObject());
    overImage->setRaycastTarget(false);
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(0, 0)), &under->gameObject());
    overImage->setRaycastTarget(true);
    engine.stepHeadless();

    // Now the mask spans 215 to 265 and takes in 260. Neither graphic's switch changed, so the
    // moved mask alone has to cause the new result.
    window->setAnchoredPosition({240, 0});  // the point is inside the mask now
    engine.stepHeadless();
    EXPECT_EQ(ui.raycast(px(260, 0)), &inside->gameObject());

    // A fade runs to its end while nothing else changes.
    overImage->crossFadeAlpha(0.0f, 0.5f, true);
    engine.stepSeconds(1.0);
    EXPECT_EQ(overImage->fadeTint().a, 0.0f);
    // Over is fully transparent at this point and still takes the hit: its raycast switch decides,
    // not its alpha.
    EXPECT_EQ(ui.raycast(px(0, 0)), &over->gameObject());
}
