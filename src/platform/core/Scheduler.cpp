/*
 * Drives coroutines and timed calls from the frame loop. A sequence runs until a co_await, whose
 * awaiter writes the wait into the coroutine's promise; resume() copies it into the entry, and
 * runPhase() later resumes the entries whose wait is over. Finished and stopped entries stay
 * listed until sweep() destroys them, which it does only while no sequence is running. World
 * structure versions, counts per wait kind and earliest due times let whole passes be skipped, so
 * each change to an entry's wait must keep them up to date.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
// Set only while resume() runs a coroutine; this is how awaiters, which get just a coroutine
// handle, find their scheduler.
Scheduler* gCurrent = nullptr;
}

// Runs inside the coroutine's own catch handler, so the bare throw raises the same exception again
// to learn its type. The coroutine then reaches its final suspend and counts as done, which lets a
// waiting parent go on.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("sequence ended by an unknown exception");
    }
}

// Turns a span into a target time: waitSeconds(1.5f) at scaled time 10 gives 11.5, while
// waitForTime(12) keeps 12 as it is. The predicate moves into the promise, where ready() calls it.
void WaitAwaiter::await_suspend(Sequence::Handle h) {
    Scheduler* s = Scheduler::current();
    WaitState& w = h.promise().wait;
    w.kind = kind;
    w.frame = s ? s->time().frameCount : 0;
    w.predicate = std::move(predicate);
    if (s && kind == WaitKind::ScaledSeconds) w.until = atTime ? seconds : s->time().time + seconds;
    if (s && kind == WaitKind::RealSeconds) w.until = s->time().realtimeSinceStartup + seconds;
}

void Sequence::ChildAwaiter::await_suspend(Handle parent) {
    if (Scheduler* s = Scheduler::current()) {
        s->beginChild(parent, child);
    } else {
        // The child was already released from its Sequence, so nothing else would free its frame.
        child.destroy();
    }
}

Scheduler* Scheduler::current() { return gCurrent; }

Scheduler::~Scheduler() { clear(); }

// Keeps nextId_, so an id handed out before the clear never matches a later sequence.
void Scheduler::clear() {
    for (auto& e : entries_) {
        if (e->handle) e->handle.destroy();
    }
    entries_.clear();
    calls_.clear();
    waitKinds_.fill(0);
    ownersLiveAt_ = 0;
    scaledDue_ = realDue_ = kNever;
    maySweep_ = false;
}

void Scheduler::setWaitKind(Entry& e, WaitKind kind) {
    --waitKinds_[static_cast<std::size_t>(e.waitKind)];
    ++waitKinds_[static_cast<std::size_t>(kind)];
    e.waitKind = kind;
}

SequenceId Scheduler::add(Sequence::Handle handle, Ref<Component> owner, bool hasOwner) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = owner;
    entry->hasOwner = hasOwner;
    // Counted under its initial kind, None, so that the first setWaitKind() has something to take
    // away.
    ++waitKinds_[static_cast<std::size_t>(entry->waitKind)];
    ++added_;
    // No pass has seen this owner yet, so the next one may not be skipped.
    ownersLiveAt_ = 0;
    SequenceId id = entry->id;
    entries_.push_back(std::move(entry));
    resume(entries_.size() - 1);
    return id;
}

SequenceId Scheduler::start(Sequence sequence, Component* owner) {
    Sequence::Handle h = sequence.release();
    // Ids begin at 1, so 0 never names a sequence.
    if (!h) return 0;
    return add(h, Ref<Component>(owner), owner != nullptr);
}

// The child inherits the owner of the running sequence, so both end with it. Even a child that
// finishes inside add() leaves the parent suspended until a next-frame pass sees it done.
void Scheduler::beginChild(Sequence::Handle parent, Sequence::Handle child) {
    Ref<Component> owner = resuming_ ? resuming_->owner : Ref<Component>();
    bool hasOwner = resuming_ && resuming_->hasOwner;
    WaitState& w = parent.promise().wait;
    w.kind = WaitKind::Child;
    // This is the id add() is about to assign; it must be read before the call, which raises
    // nextId_.
    w.child = nextId_;
    add(child, owner, hasOwner);
}

// Remembers the structure version at which the owner was found live and skips the check while that
// version stands. Version 0 means no usable world, so the owner is then looked up each time.
bool Scheduler::ownerGone(Entry& e) const {
    if (!e.hasOwner) return false;
    // Nothing is destroyed, marked for it or deactivated without a structure change.
    const std::uint64_t at = world_ ? world_->structureVersion() : 0;
    if (at != 0 && e.ownerLiveAt == at) return false;
    Component* c = e.owner.get();
    const bool gone = !c || c->isDestroyPending() || !c->gameObject().activeInHierarchy();
    if (!gone) e.ownerLiveAt = at;
    return gone;
}

void Scheduler::resume(std::size_t index) {
    // The entry has its own heap allocation, so this pointer survives entries_ growing when the
    // coroutine starts others.
    Entry* e = entries_[index].get();
    if (e->stopped || e->done) return;
    if (ownerGone(*e)) {
        e->stopped = true;
        maySweep_ = true;
        return;
    }
    // Resumes nest when a running sequence starts another or awaits a child, so the outer state is
    // put back afterwards.
    Scheduler* previous = gCurrent;
    Entry* previousEntry = resuming_;
    gCurrent = this;
    resuming_ = e;
    ++depth_;
    // Clears the old wait first, so its target or predicate can't be mistaken for the next one.
    e->handle.promise().wait = {};
    e->handle.resume();
    --depth_;
    if (e->handle.done()) {
        e->done = true;
        maySweep_ = true;
    } else {
        const WaitState& w = e->handle.promise().wait;
        setWaitKind(*e, w.kind);
        e->waitFrame = w.frame;
        e->waitUntil = w.until;
        e->waitChild = w.child;
        noteDue(*e);
    }
    resuming_ = previousEntry;
    gCurrent = previous;
}

// Tells whether the wait is over in this phase. A next-frame wait begun in frame 7 is ready from
// frame 8, and waits for seconds, predicates and children are tested only in the next-frame pass.
bool Scheduler::ready(const Entry& e, WaitKind phase) const {
    switch (e.waitKind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return phase == WaitKind::NextFrame && time_.frameCount > e.waitFrame;
        case WaitKind::FixedStep:
            return phase == WaitKind::FixedStep;
        case WaitKind::ScaledSeconds:
            return phase == WaitKind::NextFrame && time_.time >= e.waitUntil;
        case WaitKind::RealSeconds:
            return phase == WaitKind::NextFrame && time_.realtimeSinceStartup >= e.waitUntil;
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame;
        case WaitKind::Until: {
            if (phase != WaitKind::NextFrame) return false;
            const WaitState& w = e.handle.promise().wait;
            return !w.predicate || w.predicate();
        }
        case WaitKind::Child: {
            if (phase != WaitKind::NextFrame) return false;
            const Entry* child = findEntry(e.waitChild);
            return !child || child->done || child->stopped;
        }
    }
    return false;
}

// Lowers the bound only. Stopping the earliest waiter leaves it too early, which costs one extra
// pass and never delays a sequence.
void Scheduler::noteDue(const Entry& e) {
    if (e.waitKind == WaitKind::ScaledSeconds) scaledDue_ = std::min(scaledDue_, e.waitUntil);
    else if (e.waitKind == WaitKind::RealSeconds) realDue_ = std::min(realDue_, e.waitUntil);
}

bool Scheduler::nothingDueNextFrame(std::uint64_t structureAt) const {
    const auto waiting = [&](WaitKind k) { return waitKinds_[static_cast<std::size_t>(k)] != 0; };
    if (structureAt == 0 || ownersLiveAt_ != structureAt) return false;
    // These kinds have no due time to compare, so one such entry is enough to require the pass.
    if (waiting(WaitKind::None) || waiting(WaitKind::NextFrame) || waiting(WaitKind::Until) || waiting(WaitKind::Child))
        return false;
    return time_.time < scaledDue_ && time_.realtimeSinceStartup < realDue_;
}

void Scheduler::runPhase(WaitKind phase) {
    const std::uint64_t at = world_ ? world_->structureVersion() : 0;
    if (phase == WaitKind::NextFrame) {
        if (nothingDueNextFrame(at)) {
            sweep();
            return;
        }
        // Found again over the pass: the entries looked at below and those resumed meanwhile.
        scaledDue_ = realDue_ = kNever;
    }
    // Only sequences waiting for this very phase can be ready in the fixed-step and end-of-frame
    // passes; with none of them, and every owner seen live since the structure last changed, the
    // pass would change nothing.
    if (phase != WaitKind::NextFrame && waitKinds_[static_cast<std::size_t>(phase)] == 0 && at != 0 &&
        ownersLiveAt_ == at) {
        sweep();
        return;
    }
    // Compared after the loop: owners count as checked only if no entry was added and the
    // structure stayed the same throughout.
    const std::uint64_t added = added_;
    // Sequences started during the pass wait for the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.done) continue;
        if (ownerGone(e)) {
            e.stopped = true;
            maySweep_ = true;
            continue;
        }
        // Entries left waiting for seconds rebuild the bounds reset above: with waits due at 5 and
        // 8, the pass at 5 resumes the first and leaves 8.
        if (ready(e, phase)) resume(i);
        else if (phase == WaitKind::NextFrame) noteDue(e);
    }
    if (at != 0 && added == added_ && world_->structureVersion() == at) ownersLiveAt_ = at;
    sweep();
}

void Scheduler::sweep() {
    // Erasing during a resume would destroy a running coroutine and shift the indexes runPhase()
    // is looping over.
    if (depth_ > 0 || !maySweep_) return;
    // Children must outlive the check of their parent, so only finished entries nobody waits on go.
    auto waitedOn = [&](SequenceId id) {
        for (auto& e : entries_) {
            if (!e->done && !e->stopped && e->waitKind == WaitKind::Child && e->waitChild == id)
                return true;
        }
        return false;
    };
    // Collected before erasing, because waitedOn() reads the whole list and erase_if leaves
    // moved-from pointers in it while it works.
    std::vector<SequenceId> removable;
    std::size_t finished = 0;
    for (auto& e : entries_) {
        if (!e->done && !e->stopped) continue;
        ++finished;
        if (!waitedOn(e->id)) removable.push_back(e->id);
    }
    // The ones still waited on go in a later sweep.
    maySweep_ = finished > removable.size();
    if (removable.empty()) return;
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        if (std::find(removable.begin(), removable.end(), e->id) == removable.end()) return false;
        --waitKinds_[static_cast<std::size_t>(e->waitKind)];
        e->handle.destroy();
        return true;
    });
}

void Scheduler::afterFixedStep() { runPhase(WaitKind::FixedStep); }

// Next-frame sequences run before timed calls. Calls added during the loop wait for the next
// update.
void Scheduler::afterUpdate() {
    runPhase(WaitKind::NextFrame);
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled) continue;
        const std::uint64_t at = world_ ? world_->structureVersion() : 0;  // a call may change it
        // Nothing is destroyed, marked for it or deactivated without a structure change.
        if (at == 0 || calls_[i].ownerLiveAt != at) {
            Component* owner = calls_[i].owner.get();
            if (!owner || owner->isDestroyPending()) {
                calls_[i].cancelled = true;
                continue;
            }
            // An inactive owner only holds the call back; it stays listed and can run once the
            // owner is active again.
            if (!owner->gameObject().activeInHierarchy()) continue;
            calls_[i].ownerLiveAt = at;
        }
        if (time_.time < calls_[i].due) continue;
        if (calls_[i].rate > 0.0f) {
            // Steps from the due time, not the current time, so lateness doesn't add up: due 2.0
            // with rate 0.5 and run at 2.1 is next due at 2.5. At most one run happens per update.
            calls_[i].due += calls_[i].rate;
        } else {
            // Marked before the call runs, so isInvoking() no longer counts a one-shot from inside
            // it.
            calls_[i].cancelled = true;
        }
        // Moved out while it runs: the call may add calls (growing the list) or cancel its own.
        std::function<void()> call = std::move(calls_[i].call);
        call();
        // Indexed afresh because the call may have reallocated calls_.
        calls_[i].call = std::move(call);
    }
    std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled; });
}

void Scheduler::atEndOfFrame() { runPhase(WaitKind::EndOfFrame); }

Scheduler::Entry* Scheduler::findEntry(SequenceId id) {
    for (auto& e : entries_) {
        if (e->id == id) return e.get();
    }
    return nullptr;
}

const Scheduler::Entry* Scheduler::findEntry(SequenceId id) const {
    for (const auto& e : entries_) {
        if (e->id == id) return e.get();
    }
    return nullptr;
}

// Unknown ids are ignored. A sequence that stops itself still runs on to its next suspension, and
// a child it was awaiting has its own entry and continues.
void Scheduler::stop(SequenceId id) {
    if (Entry* e = findEntry(id)) {
        e->stopped = true;
        maySweep_ = true;
    }
    sweep();
}

void Scheduler::stopAll(const Component* owner) {
    for (auto& e : entries_) {
        // The hasOwner test keeps sequences started without an owner from matching a null
        // argument.
        if (e->hasOwner && e->owner.get() == owner) {
            e->stopped = true;
            maySweep_ = true;
        }
    }
    sweep();
}

bool Scheduler::isRunning(SequenceId id) const {
    const Entry* e = findEntry(id);
    return e && !e->done && !e->stopped;
}

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done && !e->stopped; }));
}

void Scheduler::invoke(Component* owner, std::function<void()> call, float delay) {
    calls_.push_back({Ref<Component>(owner), std::move(call), time_.time + delay, 0.0f, false});
}

// A rate of zero or less is stored as 0, which makes the call run once.
void Scheduler::invokeRepeating(Component* owner, std::function<void()> call, float delay, float rate) {
    calls_.push_back({Ref<Component>(owner), std::move(call), time_.time + delay, rate > 0.0f ? rate : 0.0f, false});
}

void Scheduler::cancelInvoke(const Component* owner) {
    for (TimedCall& c : calls_) {
        // Only flagged, since this may be called from inside the loop in afterUpdate(), which
        // erases flagged calls at its end.
        if (c.owner.get() == owner) c.cancelled = true;
    }
}

bool Scheduler::isInvoking(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const TimedCall& c) { return !c.cancelled && c.owner.get() == owner; });
}

}  // namespace engine
