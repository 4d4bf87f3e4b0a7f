/*
 * Drives the engine frame by frame and checks which component callbacks run, and in what order.
 * The recording components append their id and the callback's name to one global list; the fixture
 * clears it and tests clear it again between steps, so that a comparison covers just the calls
 * since then. Further tests cover deferred destruction, weak references, lookup and sibling order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Shared by the components of a test, so its entries keep the order of calls across objects and
// not just within one.
std::vector<std::string> gCalls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void awake() override { gCalls.push_back(id + ".awake"); }
    void onEnable() override { gCalls.push_back(id + ".onEnable"); }
    void start() override { gCalls.push_back(id + ".start"); }
    void fixedUpdate() override { gCalls.push_back(id + ".fixedUpdate"); }
    void update() override { gCalls.push_back(id + ".update"); }
    void lateUpdate() override { gCalls.push_back(id + ".lateUpdate"); }
    void onDisable() override { gCalls.push_back(id + ".onDisable"); }
    void onDestroy() override { gCalls.push_back(id + ".onDestroy"); }
};

// Uses update only: it drops out of the fixed and late passes.
struct UpdateOnly : Component {
    std::string id;
    explicit UpdateOnly(std::string i) : id(std::move(i)) {}
    void update() override { gCalls.push_back(id + ".update"); }
};

// Wakes another object from its start.
struct Waker : Component {
    // Must be set before the first frame, as start uses it without a check.
    GameObject* target = nullptr;
    void start() override {
        // Logged before the activation, so the target's awake and onEnable come after this entry.
        gCalls.push_back("waker.start");
        target->setActive(true);
    }
};

// Runs a step of the test from its update.
struct Switcher : Component {
    std::function<void()> onUpdate;
    void update() override {
        gCalls.push_back("s.update");
        // Empty until a test sets it: the switching test runs its first frame without one, and
        // calling an empty std::function would throw.
        if (onUpdate) onUpdate();
    }
};

struct EngineFixture : ::testing::Test {
    Engine engine;
    EngineFixture() {
        gCalls.clear();
        engine.world().createScene("Test", 0);
        engine.time().fixedDeltaTime = 1.0f / 60.0f;  // one fixed step per headless frame
    }
};

}  // namespace

TEST_F(EngineFixture, LifecycleRunsInOrderWithinAFrame) {
    GameObject* o = engine.world().createObject("A");
    o->addComponent<Recorder>("a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    gCalls.clear();
    engine.stepHeadless();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    gCalls.clear();
    o->destroy();
    EXPECT_TRUE(gCalls.empty()) << "destruction waits for the end of the frame";
    engine.stepHeadless();
    EXPECT_EQ(gCalls.back(), "a.onDestroy");
    // Only the last two entries are compared: onDisable comes right before onDestroy, whatever the
    // frame may have logged ahead of them.
    EXPECT_EQ(gCalls[gCalls.size() - 2], "a.onDisable");
}

TEST_F(EngineFixture, CreationBatchWakesTheWholeTreeBeforeEnabling) {
    engine.world().beginCreation();
    GameObject* root = engine.world().createObject("Root");
    root->addComponent<Recorder>("r");
    GameObject* child = engine.world().createObject("Child", &root->transform());
    child->addComponent<Recorder>("c");
    EXPECT_TRUE(gCalls.empty());
    // Nothing wakes until the batch ends. Then the tree is passed over twice, first for awake and
    // then for onEnable, so r's onEnable can rely on c's awake having run.
    engine.world().endCreation();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.awake", "c.awake", "r.onEnable", "c.onEnable"}));
}

TEST_F(EngineFixture, InactiveObjectsWakeWhenActivatedAndDisableWhenDeactivated) {
    GameObject* parent = engine.world().createObject("P");
    parent->setActive(false);
    GameObject* child = engine.world().createObject("C", &parent->transform());
    // The child itself was never switched off; its inactive parent alone holds back awake and
    // onEnable.
    child->addComponent<Recorder>("c");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    gCalls.clear();
    parent->setActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.onDisable"}));
    gCalls.clear();
    engine.stepHeadless();
    EXPECT_TRUE(gCalls.empty()) << "inactive components get no frame calls";
}

TEST_F(EngineFixture, FramePassesKeepCreationOrderAsComponentsComeGoAndWake) {
    World& w = engine.world();
    w.createObject("A")->addComponent<Recorder>("a");
    GameObject* b = w.createObject("B");
    b->addComponent<UpdateOnly>("b");
    GameObject* d = w.createObject("D");
    // Switched off before its component is added, so d.awake has not run when the first frame
    // begins.
    d->setActive(false);
    d->addComponent<Recorder>("d");
    w.createObject("C")->addComponent<Recorder>("c");
    w.createObject("E")->addComponent<Waker>()->target = d;
    gCalls.clear();
    using Calls = std::vector<std::string>;
    // Creation order is a, b, d, c, waker. The waker's start comes last and wakes d, too late for
    // this frame's fixedUpdate; d still starts before the update pass and takes its place there by
    // creation, between b and c.
    engine.stepHeadless();
    // d, woken by a later component's start, starts before this frame's update, as before.
    EXPECT_EQ(gCalls, (Calls{"a.start", "c.start", "waker.start", "d.awake", "d.onEnable", "a.fixedUpdate",
                             "c.fixedUpdate", "d.start", "a.update", "b.update", "d.update", "c.update",
                             "a.lateUpdate", "d.lateUpdate", "c.lateUpdate"}));
    // b drops out at once: frame 2 already expects no b.update, although destruction itself waits
    // for the end of the frame.
    b->destroy();
    w.createObject("F")->addComponent<Recorder>("f");
    for (int frame = 2; frame <= 3; ++frame) {
        gCalls.clear();
        engine.stepHeadless();
        Calls expected;
        // f was created between the frames, so it starts in frame 2 and must not start again in
        // frame 3.
        if (frame == 2) expected.push_back("f.start");
        // One pass goes through all the objects before the next pass begins, hence the pass as the
        // outer loop.
        for (const char* pass : {".fixedUpdate", ".update", ".lateUpdate"}) {
            for (const char* id : {"a", "d", "c", "f"}) expected.push_back(id + std::string(pass));
        }
        EXPECT_EQ(gCalls, expected) << "frame " << frame;
    }
}

TEST_F(EngineFixture, AnObjectSwitchedInAPassIsSkippedOrCalledLaterInThatPass) {
    World& w = engine.world();
    auto* s = w.createObject("S")->addComponent<Switcher>();
    GameObject* c = w.createObject("C");
    c->addComponent<UpdateOnly>("c");
    GameObject* d = w.createObject("D");
    d->addComponent<UpdateOnly>("d");
    engine.stepHeadless();
    using Calls = std::vector<std::string>;
    struct Step {
        std::function<void()> inUpdate;
        Calls expected;
    };
    // Each step starts from the state the one before it left. s updates first, so d switched off
    // in step 1 loses its update in that same frame and is still off in step 2; switched on in
    // step 3, it is called later in the pass. Step 4 disables just c's component, with the same
    // effect as switching off an object.
    const Step steps[] = {
        {[] {}, {"s.update", "c.update", "d.update"}},
        {[&] { d->setActive(false); }, {"s.update", "c.update"}},
        {[] {}, {"s.update", "c.update"}},
        {[&] { d->setActive(true); }, {"s.update", "c.update", "d.update"}},
        {[&] { c->getComponent<UpdateOnly>()->setEnabled(false); }, {"s.update", "d.update"}},
        {[] {}, {"s.update", "d.update"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        s->onUpdate = steps[i].inUpdate;
        // Drops the calls of the step before, so that each comparison covers one frame.
        gCalls.clear();
        engine.stepHeadless();
        EXPECT_EQ(gCalls, steps[i].expected) << "step " << i;
    }
}

TEST_F(EngineFixture, WeakHandlesReadAbsentOnlyAfterTheFrameEnds) {
    GameObject* o = engine.world().createObject("Truck");
    auto* r = o->addComponent<Recorder>("t");
    Ref<GameObject> objectRef(o);
    Ref<Recorder> componentRef(r);
    o->destroy();
    ASSERT_TRUE(objectRef) << "still readable until the end of the frame";
    EXPECT_TRUE(objectRef->isDestroyPending());
    engine.stepHeadless();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // A new object in the recycled slot must not answer to the old handle.
    GameObject* other = engine.world().createObject("Other");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(EngineFixture, DestroyingAComponentLeavesItsObject) {
    GameObject* o = engine.world().createObject("A");
    auto* r = o->addComponent<Recorder>("a");
    engine.world().destroy(r);
    engine.stepHeadless();
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    // The reference still resolves to the same object after the frame, so the object did not go
    // with its component.
    EXPECT_EQ(Ref<GameObject>(o).get(), o);
}

TEST_F(EngineFixture, FindByPathNameTagAndType) {
    GameObject* huds = engine.world().createObject("HUDS");
    GameObject* menu = engine.world().createObject("MenuDefault", &huds->transform());
    GameObject* play = engine.world().createObject("Play", &menu->transform());
    play->setTag("Button");
    play->addComponent<Recorder>("p");
    // A path may start at the root with a slash, begin lower in the tree, or be a single name.
    EXPECT_EQ(engine.world().find("/HUDS/MenuDefault/Play"), play);
    EXPECT_EQ(engine.world().find("MenuDefault/Play"), play);
    EXPECT_EQ(engine.world().find("Play"), play);
    EXPECT_EQ(engine.world().findWithTag("Button"), play);
    EXPECT_NE(engine.world().findObjectOfType<Recorder>(), nullptr);
    menu->setActive(false);
    EXPECT_EQ(engine.world().find("/HUDS/MenuDefault/Play"), nullptr) << "find sees active objects only";
    EXPECT_EQ(huds->transform().find("MenuDefault/Play"), &play->transform()) << "transform find sees all";
    EXPECT_EQ(engine.world().findObjectOfType<Recorder>(), nullptr);
    // The argument true takes in components on inactive objects; play is inactive here only
    // through its parent.
    EXPECT_NE(engine.world().findObjectOfType<Recorder>(true), nullptr);
}

TEST_F(EngineFixture, SiblingOrderMovesAChildToTheEnd) {
    GameObject* content = engine.world().createObject("Content");
    for (const char* n : {"A", "B", "C"}) engine.world().createObject(n, &content->transform());
    // Child 0 moves behind the others, which keep their order: A, B, C becomes B, C, A.
    content->transform().child(0)->setAsLastSibling();
    std::string order;
    for (int i = 0; i < content->transform().childCount(); ++i) order += content->transform().child(i)->gameObject().name();
    EXPECT_EQ(order, "BCA");
}
