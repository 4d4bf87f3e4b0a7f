/*
 * Drives controls with pointer input and checks who reacts. Most tests queue pointer reports on
 * the event system and step a headless frame, in which the reports are handled and the handlers or
 * listeners called; small recording components and a list of clicked names keep what arrived.
 * Further tests enter elsewhere: one presses controls by their path, one feeds an Input object
 * that the UI system reads, and the last asks a button directly after changes to the groups above
 * it. Controls get a frame after creation before pointer reports are sent, so that they are laid
 * out and can be hit.
 */
#include "UIFixture.h"

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/input/Input.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/Press.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace engine;

namespace {

// Records what a pedal-like control hears.
struct Pedal : Component, PointerDownHandler, PointerUpHandler {
    int downs = 0, ups = 0;
    bool held = false;
    void onPointerDown(PointerEventData&) override { ++downs, held = true; }
    // A cancelled touch is expected to end here as well as a lifted one, so a pedal cannot stay
    // held when its finger is lost.
    void onPointerUp(PointerEventData&) override { ++ups, held = false; }
};

// Adds up the horizontal delta of the drag calls, so x is the distance moved while dragging and
// not a position. The flags are never reset, so one instance serves one drag.
struct Wheel : Component, BeginDragHandler, DragHandler, EndDragHandler {
    float x = 0.0f;
    bool began = false, ended = false;
    void onBeginDrag(PointerEventData&) override { began = true; }
    void onDrag(PointerEventData& e) override { x += e.delta.x; }
    void onEndDrag(PointerEventData&) override { ended = true; }
};

struct PointerFixture : UIFixture {
    // Names in the order of their clicks. It grows until a test clears it, so a comparison covers
    // everything since the last clear.
    std::vector<std::string> clicked;

    // The image gives the button an area that pointers can hit and a graphic to tint. The listener
    // copies the name, because it runs long after the caller's string may be gone.
    Button* button(const std::string& name, GameObject* parent, vec2 position, vec2 size) {
        RectTransform* rt = element(name, parent, position, size);
        rt->gameObject().addComponent<UIImage>();
        auto* b = rt->gameObject().addComponent<Button>();
        b->onClick().addListener([this, name] { clicked.push_back(name); });
        return b;
    }
};

}  // namespace

// From the centre, Play spans x -100 to 100, the panel -50 to 150 and Close 110 to 150. So -90
// touches Play alone, 0 lies where the panel covers Play, and 130 is on Close.
TEST_F(PointerFixture, TheTopmostElementTakesTheTapAndBlockersAreRespected) {
    // Menu: Play under an overlapping panel that holds Close; a later sibling draws on top.
    button("Play", nullptr, {0, 0}, {200, 100});
    RectTransform* panel = element("Panel", nullptr, {50, 0}, {200, 100});
    auto* panelImage = panel->gameObject().addComponent<UIImage>();
    button("Close", &panel->gameObject(), {80, 0}, {40, 40});
    engine.stepHeadless();

    struct Case {
        const char* what;
        std::function<void()> setup;
        vec2 at;
        std::vector<std::string> expected;
    };
    // Each setup builds on those before it, so the order is part of the test. The group case first
    // turns the panel's raycast switch back on; otherwise Play could be reached without the group
    // having any effect.
    const Case cases[] = {
        {"uncovered part of Play", [] {}, px(-90, 0), {"Play"}},
        {"the panel covers Play", [] {}, px(0, 0), {}},
        {"Close on top of the panel", [] {}, px(130, 0), {"Close"}},
        {"panel not a raycast target", [&] { panelImage->setRaycastTarget(false); }, px(0, 0), {"Play"}},
        {"group that lets taps through",
         [&] {
             panelImage->setRaycastTarget(true);
             panel->gameObject().addComponent<CanvasGroup>()->setBlocksRaycasts(false);
         },
         px(0, 0), {"Play"}},
        {"group not interactable but blocking",
         [&] {
             auto* g = panel->getComponent<CanvasGroup>();
             g->setBlocksRaycasts(true);
             g->setInteractable(false);
         },
         px(130, 0), {}},
        {"panel hidden", [&] { panel->gameObject().setActive(false); }, px(0, 0), {"Play"}},
        {"outside everything", [] {}, px(300, 250), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        // A frame runs between the setup and the tap so that the targets reflect the change. tap()
        // then queues press and release together and steps once more.
        engine.stepHeadless();
        clicked.clear();
        tap(c.at);
        EXPECT_EQ(clicked, c.expected);
    }
}

// Play spans x -150 to -50 and Options 50 to 150. A click needs both ends of the tap on one
// button, and that button must be interactable.
TEST_F(PointerFixture, ClicksNeedPressAndReleaseOnTheSameInteractableButton) {
    Button* play = button("Play", nullptr, {-100, 0}, {100, 50});
    button("Options", nullptr, {100, 0}, {100, 50});
    engine.stepHeadless();
    using P = UIPointerInput::Phase;
    // Press on Play, slide off to Options and release: nobody is clicked.
    send(PointerEventData::kMouse, px(-100, 0), P::Down);
    // Moving 5 units stays inside Play, so the button must still look pressed before the release
    // lands on Options.
    send(PointerEventData::kMouse, px(-100, 5), P::Move);
    engine.stepHeadless();
    EXPECT_EQ(play->state(), Selectable::State::Pressed);
    send(PointerEventData::kMouse, px(100, 0), P::Up);
    engine.stepHeadless();
    EXPECT_TRUE(clicked.empty());
    EXPECT_NE(play->state(), Selectable::State::Pressed);

    play->setInteractable(false);
    tap(px(-100, 0));
    EXPECT_TRUE(clicked.empty());
    // The tint fades over time, so some frames must pass before it can be compared with the
    // disabled colour.
    engine.stepFrames(10);
    EXPECT_NEAR(play->targetGraphic()->fadeTint().a, play->colours().disabled.a, 1e-4f) << "disabled tint";
    play->setInteractable(true);
    tap(px(-100, 0));
    // The list was never cleared, so this also proves that the two earlier attempts added nothing.
    EXPECT_EQ(clicked, std::vector<std::string>({"Play"}));
}

// Gas covers x 250 to 350 and Brake 100 to 200, so they do not overlap. Each finger has its own
// pointer id, and the state of one must not disturb the other.
TEST_F(PointerFixture, TwoFingersHoldTwoPedalsAndTheMouseHovers) {
    RectTransform* gas = element("Gas", nullptr, {300, -200}, {100, 150});
    gas->gameObject().addComponent<UIImage>();
    auto* gasPedal = gas->gameObject().addComponent<Pedal>();
    RectTransform* brake = element("Brake", nullptr, {150, -200}, {100, 150});
    brake->gameObject().addComponent<UIImage>();
    auto* brakePedal = brake->gameObject().addComponent<Pedal>();
    engine.stepHeadless();
    using P = UIPointerInput::Phase;

    send(1, px(300, -200), P::Down);
    engine.stepHeadless();
    send(2, px(150, -200), P::Down);
    engine.stepHeadless();
    EXPECT_TRUE(gasPedal->held);
    EXPECT_TRUE(brakePedal->held);
    EXPECT_TRUE(events->isPointerOverUI(1));
    send(1, px(300, -190), P::Up);
    engine.stepHeadless();
    EXPECT_FALSE(gasPedal->held);
    EXPECT_TRUE(brakePedal->held) << "the other finger still holds the brake";
    EXPECT_FALSE(events->isPointerOverUI(1)) << "a lifted finger is over nothing";
    send(2, px(150, -200), P::Cancel);
    engine.stepHeadless();
    EXPECT_FALSE(brakePedal->held);
    // One press for each pedal in total: holding a finger through several frames must not repeat
    // the down call.
    EXPECT_EQ(gasPedal->downs + brakePedal->downs, 2);

    send(PointerEventData::kMouse, px(0, 0), P::Move);
    engine.stepHeadless();
    // Without an argument the question is about the mouse, which has just moved to an empty spot;
    // the finger ids used above play no part.
    EXPECT_FALSE(events->isPointerOverUI());
    send(PointerEventData::kMouse, px(300, -200), P::Move);
    engine.stepHeadless();
    EXPECT_TRUE(events->isPointerOverUI());
    EXPECT_EQ(ui.raycast(px(300, -200)), &gas->gameObject());
}

// The 4 units before the drag begins are not delivered. The reports after that add 20 - 4 = 16 and
// 150 - 20 = 130, which gives 146. The report that crosses the threshold counts with its whole
// delta.
TEST_F(PointerFixture, DragsGoToTheDragHandlerPastTheThreshold) {
    RectTransform* wheelRect = element("Wheel", nullptr, {0, 0}, {100, 100});
    wheelRect->gameObject().addComponent<UIImage>();
    auto* wheel = wheelRect->gameObject().addComponent<Wheel>();
    engine.stepHeadless();
    using P = UIPointerInput::Phase;
    send(0, px(0, 0), P::Down);
    send(0, px(4, 0), P::Move);
    engine.stepHeadless();
    EXPECT_FALSE(wheel->began) << "a shaky tap is no drag";
    send(0, px(20, 0), P::Move);
    send(0, px(150, 0), P::Move);  // leaving the wheel keeps the drag
    engine.stepHeadless();
    EXPECT_TRUE(wheel->began);
    EXPECT_EQ(wheel->x, 146.0f) << "movement since each report, once dragging";
    // The release is far outside the wheel, whose edge is at 50, and the drag must still end on
    // the object where it began.
    send(0, px(150, 0), P::Up);
    engine.stepHeadless();
    EXPECT_TRUE(wheel->ended);
}

// The bar runs from -100 to 100 with values 0 to 100, so value = (x + 100) / 2. A press at -50
// gives 25, 60.6 gives 80.3 and rounds to 80, and 400 is held at 100.
TEST_F(PointerFixture, SliderFollowsPressAndDrag) {
    RectTransform* rt = element("Sensitivity", nullptr, {0, 0}, {200, 20});
    rt->gameObject().addComponent<UIImage>();
    auto* slider = rt->gameObject().addComponent<Slider>();
    slider->setRange(0, 100);
    slider->setWholeNumbers(true);
    RectTransform* fill = element("Fill", &rt->gameObject(), {0, 0}, {0, 0});
    fill->setSizeDelta({0, 0});
    slider->setFillRect(fill);
    std::vector<float> changes;
    // The listener has to be in place before setValue(), since the first recorded change is
    // expected to be that 35.
    slider->onValueChanged().addListener([&](float v) { changes.push_back(v); });
    slider->setValue(35);
    engine.stepHeadless();
    // 35 percent of the 200 unit bar; the fill itself was created with no size, so the slider
    // provides the width.
    EXPECT_EQ(fill->screenRect().size.x, 70.0f);

    using P = UIPointerInput::Phase;
    send(0, px(-50, 0), P::Down);  // a quarter of the way
    engine.stepHeadless();
    EXPECT_EQ(slider->value(), 25.0f);
    send(0, px(20, 5), P::Move);
    send(0, px(60.6f, 40), P::Move);  // off the bar vertically still drags, rounded to whole numbers
    engine.stepHeadless();
    EXPECT_EQ(slider->value(), 80.0f);
    send(0, px(400, 0), P::Move);
    send(0, px(400, 0), P::Up);
    engine.stepHeadless();
    EXPECT_EQ(slider->value(), 100.0f);
    EXPECT_EQ(fill->screenRect().size.x, 200.0f);
    EXPECT_EQ(changes.front(), 35.0f);
    EXPECT_EQ(changes.back(), 100.0f);

    slider->setInteractable(false);
    // This press at the left end would set 0 on an enabled slider, so a value still at 100 shows
    // that it was ignored.
    send(0, px(-100, 0), P::Down);
    send(0, px(-100, 0), P::Up);
    engine.stepHeadless();
    EXPECT_EQ(slider->value(), 100.0f);
}

// A toggle starts switched on, so the first tap turns it off and the second on again, which is why
// the listener sees false and then true.
TEST_F(PointerFixture, TogglesFlipAndAGroupKeepsOneOn) {
    auto makeToggle = [&](const std::string& name, vec2 at) {
        RectTransform* rt = element(name, nullptr, at, {40, 40});
        rt->gameObject().addComponent<UIImage>();
        auto* t = rt->gameObject().addComponent<Toggle>();
        RectTransform* check = element("Checkmark", &rt->gameObject(), {0, 0}, {20, 20});
        // The check is an image in the middle of the toggle, right where the taps land. The tap
        // hits this child first and must still reach the Toggle on its parent, also when the check
        // has faded out.
        t->setGraphic(check->gameObject().addComponent<UIImage>());
        return t;
    };
    Toggle* lights = makeToggle("Lights", {-200, 0});
    std::vector<bool> seen;
    lights->onValueChanged().addListener([&](bool on) { seen.push_back(on); });
    engine.stepHeadless();
    tap(px(-200, 0));
    EXPECT_FALSE(lights->isOn());
    EXPECT_EQ(lights->graphic()->fadeTint().a, 0.0f) << "checkmark hidden";
    tap(px(-200, 0));
    EXPECT_TRUE(lights->isOn());
    EXPECT_EQ(seen, std::vector<bool>({false, true}));

    auto* group = engine.world().createObject("Modes")->addComponent<ToggleGroup>();
    Toggle* wheel = makeToggle("WheelMode", {0, 0});
    Toggle* tilt = makeToggle("TiltMode", {100, 0});
    wheel->setGroup(group);
    // Both toggles are on when they join. The one that joins last keeps its state, so Tilt stays
    // on and Wheel goes off.
    tilt->setGroup(group);
    EXPECT_TRUE(tilt->isOn());
    EXPECT_FALSE(wheel->isOn()) << "joining a group with one on turns the other off";
    engine.stepHeadless();
    tap(px(0, 0));
    EXPECT_TRUE(wheel->isOn());
    EXPECT_FALSE(tilt->isOn());
    tap(px(0, 0));
    EXPECT_TRUE(wheel->isOn()) << "the last one on stays on";
    // With this set, tapping the one active member switches it off and leaves the group with none
    // on.
    group->setAllowSwitchOff(true);
    tap(px(0, 0));
    EXPECT_FALSE(wheel->isOn());
}

// press() finds a control by its path from the root and not by a screen point, so Gas and Lights
// work here without any image. It acts at once: the results are checked without stepping a frame
// in between.
TEST_F(PointerFixture, ScriptedPressReachesTheControlAtAPath) {
    GameObject* huds = engine.world().createObject("HUDS", &canvas->gameObject().transform());
    huds->addComponent<RectTransform>()->stretch();
    RectTransform* menu = element("MenuDefault", huds, {0, 0}, {400, 300});
    button("Play", &menu->gameObject(), {0, 0}, {100, 40});
    Button* options = button("Options", &menu->gameObject(), {0, -50}, {100, 40});
    RectTransform* label = element("Title", &menu->gameObject(), {0, 100}, {200, 40});
    label->gameObject().addComponent<Text>()->setText("HAULIER");
    RectTransform* gas = element("Gas", &menu->gameObject(), {150, -100}, {50, 50});
    auto* pedal = gas->gameObject().addComponent<Pedal>();
    RectTransform* lightsRect = element("Lights", &menu->gameObject(), {-150, -100}, {50, 50});
    auto* lights = lightsRect->gameObject().addComponent<Toggle>();
    engine.stepHeadless();

    EXPECT_TRUE(press("/Canvas/HUDS/MenuDefault/Play"));
    EXPECT_EQ(clicked, std::vector<std::string>({"Play"}));
    EXPECT_TRUE(press("/Canvas/HUDS/MenuDefault/Lights"));
    EXPECT_FALSE(lights->isOn());
    EXPECT_TRUE(press("/Canvas/HUDS/MenuDefault/Gas"));
    EXPECT_EQ(pedal->downs, 1);
    // One scripted press delivers both the down and the up call, so the pedal is not left held.
    EXPECT_EQ(pedal->ups, 1);

    struct Failure {
        std::function<void()> setup;
        const char* path;
        const char* message;
    };
    // The setups add up. Options is made interactable again before the group is added, so the
    // fourth refusal comes from the group above it. The group is still not interactable when it
    // also stops blocking raycasts, yet the message must speak of blocking. A hidden menu gives
    // the same message as a path that does not exist.
    const Failure failures[] = {
        {[] {}, "/Canvas/HUDS/MenuDefault/Quit", "no active object"},
        {[] {}, "/Canvas/HUDS/MenuDefault/Title", "no control"},
        {[&] { options->setInteractable(false); }, "/Canvas/HUDS/MenuDefault/Options", "not interactable"},
        {[&] {
             options->setInteractable(true);
             menu->gameObject().addComponent<CanvasGroup>()->setInteractable(false);
         },
         "/Canvas/HUDS/MenuDefault/Options", "not interactable"},
        {[&] { menu->getComponent<CanvasGroup>()->setBlocksRaycasts(false); }, "/Canvas/HUDS/MenuDefault/Play",
         "blocks"},
        {[&] { menu->gameObject().setActive(false); }, "/Canvas/HUDS/MenuDefault/Play", "no active object"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.path);
        f.setup();
        clicked.clear();
        // The log is emptied before each press, so the path and message found below belong to this
        // attempt and not to an earlier one.
        Log::clear();
        EXPECT_FALSE(press(f.path));
        EXPECT_TRUE(clicked.empty());
        EXPECT_TRUE(Log::contains(f.path)) << "the error names the path";
        EXPECT_TRUE(Log::contains(f.message));
    }
}

TEST_F(PointerFixture, EngineInputFeedsTheEventSystem) {
    RectTransform* gas = element("Gas", nullptr, {300, -200}, {100, 150});
    gas->gameObject().addComponent<UIImage>();
    auto* pedal = gas->gameObject().addComponent<Pedal>();
    button("Play", nullptr, {0, 0}, {100, 50});
    engine.stepHeadless();
    Input input;
    // The UI system keeps a pointer to this local object, so it must be detached before the test
    // returns; the fixture's UI system outlives it.
    ui.setInput(&input);
    // Reports are fed between beginFrame() and endFrame(), and the engine steps after that, so the
    // UI reads a finished input frame.
    auto frame = [&](auto&& feed) {
        input.beginFrame(1.0f / 60.0f);
        feed();
        input.endFrame();
        engine.stepHeadless();
    };
    frame([&] { input.touchBegan(3, px(300, -200)); });
    EXPECT_TRUE(pedal->held) << "a finger";
    frame([&] { input.touchEnded(3, px(300, -200)); });
    EXPECT_FALSE(pedal->held);
    frame([&] { input.pointerMove(px(0, 0)); });
    frame([&] { input.pointerDown(0, px(0, 0)); });
    frame([&] { input.pointerUp(0, px(0, 0)); });
    // The finger on Gas adds nothing to this list, because Gas has a pedal and no button.
    EXPECT_EQ(clicked, std::vector<std::string>({"Play"})) << "the mouse";
    ui.setInput(nullptr);
}

// A control remembers what its groups said; each change above it that can alter it must show at once.
TEST(SelectableGroups, FollowEveryChangeAbove) {
    // Uses a bare engine with no canvas, and steps no frames: isInteractable() must give the right
    // answer straight after a change.
    Engine engine;
    World& w = engine.world();
    GameObject* outer = w.createObject("Outer");
    GameObject* inner = w.createObject("Inner", &outer->transform());
    GameObject* other = w.createObject("Other");
    auto* button = w.createObject("Button", &inner->transform())->addComponent<Button>();
    auto* outerGroup = outer->addComponent<CanvasGroup>();
    // Asking once before the steps gives the button an answer to remember, which the first step
    // then has to overturn.
    EXPECT_TRUE(button->isInteractable());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool interactable;
    };
    // Stays null until the second step creates the group. The lambdas capture the variable by
    // reference, so later steps see the new pointer; running them in another order would use a
    // null one.
    CanvasGroup* innerGroup = nullptr;
    // Each result follows from the state built up so far. Under Other there is no group, so the
    // button is free there and blocked again on return. After the outer group is destroyed and
    // flushed its pointer is dead, and the last two steps touch the inner group alone.
    const Step steps[] = {
        {"outer group off", [&] { outerGroup->setInteractable(false); }, false},
        {"inner group ignores its parents", [&] { innerGroup = inner->addComponent<CanvasGroup>(); innerGroup->setIgnoreParentGroups(true); }, true},
        {"inner group listens again", [&] { innerGroup->setIgnoreParentGroups(false); }, false},
        {"outer group disabled", [&] { outerGroup->setEnabled(false); }, true},
        {"outer group enabled", [&] { outerGroup->setEnabled(true); }, false},
        {"moved out from under it", [&] { inner->transform().setParent(&other->transform()); }, true},
        {"moved back", [&] { inner->transform().setParent(&outer->transform()); }, false},
        {"outer group removed", [&] { w.destroy(outerGroup); w.flushDestroyed(); }, true},
        {"inner group off", [&] { innerGroup->setInteractable(false); }, false},
        {"inner group on", [&] { innerGroup->setInteractable(true); }, true},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(button->isInteractable(), s.interactable) << s.what;
    }
}
