#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct Waiter : Component {
    std::vector<std::string> log;
    Sequence waitThenMark(float seconds) {
        log.push_back("begin");
        co_await waitSeconds(seconds);
        log.push_back("after " + std::to_string(static_cast<int>(seconds)));
    }
    Sequence twoFrames() {
        co_await nextFrame();
        log.push_back("frame1");
        co_await nextFrame();
        log.push_back("frame2");
    }
    Sequence child() {
        co_await waitSeconds(0.5f);
        log.push_back("child done");
    }
    Sequence parent() {
        co_await child();
        log.push_back("parent resumed");
    }
    Sequence realWait() {
        co_await waitRealSeconds(0.5f);
        log.push_back("real");
    }
};

struct SequenceFixture : ::testing::Test {
    Engine engine;
    Waiter* waiter = nullptr;
    SequenceFixture() {
        engine.world().createScene("Test", 0);
        waiter = engine.world().createObject("W")->addComponent<Waiter>();
    }
};

}  // namespace

TEST_F(SequenceFixture, RunsAtOnceThenResumesAfterScaledSeconds) {
    waiter->startSequence(waiter->waitThenMark(1.0f));
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"begin"}));
    engine.stepSeconds(0.9);
    EXPECT_EQ(waiter->log.size(), 1u);
    engine.stepSeconds(0.2);
    EXPECT_EQ(waiter->log.back(), "after 1");
}

TEST_F(SequenceFixture, NextFrameResumesOncePerFrame) {
    waiter->startSequence(waiter->twoFrames());
    EXPECT_TRUE(waiter->log.empty());
    engine.stepHeadless();
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"frame1"}));
    engine.stepHeadless();
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"frame1", "frame2"}));
}

TEST_F(SequenceFixture, ScaledWaitsStopAtTimeScaleZeroButRealWaitsGoOn) {
    waiter->startSequence(waiter->waitThenMark(1.0f));
    waiter->startSequence(waiter->realWait());
    engine.time().timeScale = 0.0f;
    engine.stepSeconds(3.0);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"begin", "real"}));
    engine.time().timeScale = 1.0f;
    engine.stepSeconds(1.1);
    EXPECT_EQ(waiter->log.back(), "after 1");
}

TEST_F(SequenceFixture, ADestroyedComponentNeverResumes) {
    waiter->startSequence(waiter->waitThenMark(0.5f));
    Ref<Waiter> ref(waiter);
    waiter->gameObject().destroy();
    engine.stepSeconds(1.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

// Owners seen live are not checked again until the scene changes: a parent switched off after
// frames of an unchanged scene still ends its children's sequences, and only theirs.
TEST_F(SequenceFixture, DeactivatingAnAncestorLaterStopsTheOwnersSequence) {
    GameObject* parent = engine.world().createObject("P");
    waiter->transform().setParent(&parent->transform());
    auto* other = engine.world().createObject("O")->addComponent<Waiter>();
    waiter->startSequence(waiter->waitThenMark(1.0f));
    other->startSequence(other->waitThenMark(1.0f));
    engine.stepSeconds(0.5);
    parent->setActive(false);
    engine.stepHeadless();
    parent->setActive(true);
    engine.stepSeconds(1.0);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(other->log.back(), "after 1");
}

TEST_F(SequenceFixture, StopAllEndsOnlyThisComponentsSequences) {
    auto* other = engine.world().createObject("O")->addComponent<Waiter>();
    waiter->startSequence(waiter->waitThenMark(0.5f));
    other->startSequence(other->waitThenMark(0.5f));
    waiter->stopAllSequences();
    engine.stepSeconds(1.0);
    EXPECT_EQ(waiter->log.size(), 1u);
    EXPECT_EQ(other->log.back(), "after 0");
}

TEST_F(SequenceFixture, AwaitingAChildResumesTheParentAfterIt) {
    waiter->startSequence(waiter->parent());
    engine.stepSeconds(1.0);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(SequenceFixture, RepeatingCallsRunAtTheirRateAndStopOnCancel) {
    int calls = 0;
    waiter->invokeRepeating([&] { ++calls; }, 0.5f, 0.5f);
    engine.stepSeconds(2.01);
    EXPECT_EQ(calls, 4);
    waiter->cancelInvoke();
    engine.stepSeconds(2.0);
    EXPECT_EQ(calls, 4);
    int once = 0;
    waiter->invoke([&] { ++once; }, 0.1f);
    engine.time().timeScale = 0.0f;
    engine.stepSeconds(1.0);
    EXPECT_EQ(once, 0) << "timed calls follow scaled time";
    engine.time().timeScale = 1.0f;
    engine.stepSeconds(0.2);
    EXPECT_EQ(once, 1);
}

TEST_F(SequenceFixture, ARepeatingCallWaitsWhileAnEarlierCallHasItsOwnerOffAndEndsWithIt) {
    GameObject* other = engine.world().createObject("O");
    auto* owner = other->addComponent<Waiter>();
    std::vector<std::string> log;
    // The first call switches the second one's owner in the same pass, before its turn; a rate
    // below the frame time makes both due every frame.
    std::function<void()> step = [] {};
    waiter->invokeRepeating([&] { step(); }, 0.0f, 0.001f);
    owner->invokeRepeating([&] { log.push_back("o"); }, 0.0f, 0.001f);
    const struct {
        std::function<void()> change;
        std::size_t calls;
    } frames[] = {
        {[] {}, 1},
        {[&] { other->setActive(false); }, 1},
        {[] {}, 1},
        {[&] { other->setActive(true); }, 2},
        {[] {}, 3},
        {[&] { other->destroy(); }, 3},
        {[] {}, 3},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        step = frames[i].change;
        engine.stepHeadless();
        EXPECT_EQ(log.size(), frames[i].calls) << "frame " << i;
    }
    EXPECT_FALSE(engine.scheduler().isInvoking(owner)) << "ended with its owner";
}

namespace {
struct PhaseWaiter : Waiter {
    std::function<void()> onFixedUpdate = [] {}, onLateUpdate = [] {};
    void fixedUpdate() override { onFixedUpdate(); }
    void lateUpdate() override { onLateUpdate(); }
    Sequence phases() {
        co_await fixedStep();
        log.push_back("fixed");
        co_await endOfFrame();
        log.push_back("end");
        co_await nextFrame();
        log.push_back("next");
    }
};
}  // namespace

// The fixed-step and end-of-frame passes resume what waits for them among sequences that wait
// for other things, and still end the sequences of an owner that went off since the last pass.
TEST_F(SequenceFixture, FixedStepAndEndOfFramePassesResumeTheirWaitersAndEndGoneOwners) {
    engine.time().fixedDeltaTime = 1.0f / 60.0f;  // one fixed step in every frame
    auto* phases = engine.world().createObject("Phases")->addComponent<PhaseWaiter>();
    waiter->startSequence(waiter->waitThenMark(10.0f));
    phases->startSequence(phases->phases());
    engine.stepSeconds(0.1);
    EXPECT_EQ(phases->log, (std::vector<std::string>{"fixed", "end", "next"}));

    // Off after the frame's updates and on again at the next frame's first fixed step: only the
    // end-of-frame pass in between sees the owner off.
    auto* toggled = engine.world().createObject("Toggled")->addComponent<PhaseWaiter>();
    toggled->startSequence(toggled->phases());
    engine.stepSeconds(0.1);
    toggled->startSequence(toggled->waitThenMark(1.0f));
    engine.stepSeconds(0.1);
    GameObject& o = toggled->gameObject();
    phases->onLateUpdate = [&] {
        o.setActive(false);
        phases->onLateUpdate = [] {};
    };
    phases->onFixedUpdate = [&] {
        if (o.activeSelf()) return;
        o.setActive(true);
        phases->onFixedUpdate = [] {};
    };
    engine.stepSeconds(2.0);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(toggled->log, (std::vector<std::string>{"fixed", "end", "next", "begin"})) << "stopped while off";
}

namespace {
struct Ticker : Component {
    struct Resume {
        double due = 0.0;
        double at = 0.0;
    };
    std::vector<Resume> resumes;
    // Waits `seconds` (scaled or real) `times` over; the first wait may start another ticker.
    Sequence tick(float seconds, bool real, int times, std::function<void()> afterFirst = {}) {
        for (int i = 0; i < times; ++i) {
            const double due = (real ? time().realtimeSinceStartup : time().time) + seconds;
            if (real) co_await waitRealSeconds(seconds);
            else co_await waitSeconds(seconds);
            resumes.push_back({due, real ? time().realtimeSinceStartup : time().time});
            if (i == 0 && afterFirst) afterFirst();
        }
    }
};
}  // namespace

// Frames on which no wait is due skip the pass: every wait still ends on the first frame at or
// after its due time, whatever the others wait for and whenever they started.
TEST_F(SequenceFixture, SecondWaitsEndOnTheFirstFrameTheyAreDueAmongOthers) {
    struct Case {
        float seconds;
        bool real;
        int times;
    };
    const Case cases[] = {{0.5f, false, 6}, {0.05f, false, 40}, {1.3f, true, 2}, {0.21f, true, 9}, {2.0f, false, 1}};
    std::vector<Ticker*> tickers;
    for (const Case& c : cases) {
        auto* t = engine.world().createObject("T")->addComponent<Ticker>();
        t->startSequence(t->tick(c.seconds, c.real, c.times));
        tickers.push_back(t);
    }
    // A short wait begun inside a resume, while the others wait longer.
    auto* starter = engine.world().createObject("Starter")->addComponent<Ticker>();
    auto* late = engine.world().createObject("Late")->addComponent<Ticker>();
    starter->startSequence(starter->tick(0.7f, false, 1, [&] { late->startSequence(late->tick(0.1f, false, 3)); }));
    tickers.push_back(starter);
    tickers.push_back(late);
    engine.stepSeconds(4.0);
    const double frame = engine.headlessFrameTime();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(static_cast<int>(tickers[i]->resumes.size()), cases[i].times) << "case " << i;
    EXPECT_EQ(late->resumes.size(), 3u);
    for (const Ticker* t : tickers) {
        for (const Ticker::Resume& r : t->resumes) {
            EXPECT_GE(r.at, r.due);
            EXPECT_LT(r.at - frame, r.due - 1e-9) << "a frame late";
        }
    }
}
