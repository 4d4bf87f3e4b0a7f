#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace engine {

class Component;
class World;

using SequenceId = std::uint64_t;

// Runs sequences and timed calls. Both belong to a component and end with it: a destroyed
// component, or one whose object is inactive, never runs again.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence at once up to its first wait.
    SequenceId start(Sequence sequence, Component* owner);
    void stop(SequenceId id);
    void stopAll(const Component* owner);
    bool isRunning(SequenceId id) const;
    std::size_t runningCount() const;

    void invoke(Component* owner, std::function<void()> call, float delay);
    void invokeRepeating(Component* owner, std::function<void()> call, float delay, float rate);
    void cancelInvoke(const Component* owner);
    bool isInvoking(const Component* owner) const;

    // The world whose structure version tells when a sequence's owner may have gone; with more
    // than one world on this scheduler (or after one went) every owner is checked every time.
    void watch(const World& world) { world_ = watchers_++ == 0 ? &world : nullptr; }
    void unwatch() {
        --watchers_;
        world_ = nullptr;
    }

    void afterFixedStep();
    void afterUpdate();
    void atEndOfFrame();
    void clear();

    // Used by the awaiters.
    static Scheduler* current();
    const Time& time() const { return time_; }
    void beginChild(Sequence::Handle parent, Sequence::Handle child);

private:
    struct Entry {
        SequenceId id = 0;
        Sequence::Handle handle;
        Ref<Component> owner;
        bool hasOwner = false;
        std::uint64_t ownerLiveAt = 0;  // structure version the owner was last seen live at
        bool stopped = false;
        bool done = false;
        // The wait it is suspended in, copied out of the coroutine frame so that the passes that
        // find it not ready yet read only this entry (the predicate stays in the frame).
        WaitKind waitKind = WaitKind::None;
        long waitFrame = 0;
        double waitUntil = 0.0;
        SequenceId waitChild = 0;
    };
    struct TimedCall {
        Ref<Component> owner;
        std::function<void()> call;
        double due = 0.0;
        float rate = 0.0f;  // 0: one shot
        bool cancelled = false;
        std::uint64_t ownerLiveAt = 0;  // structure version the owner was last seen live and active at
    };

    SequenceId add(Sequence::Handle handle, Ref<Component> owner, bool hasOwner);
    bool ownerGone(Entry& e) const;
    void resume(std::size_t index);
    bool ready(const Entry& e, WaitKind phase) const;
    void noteDue(const Entry& e);
    // True when the next-frame pass would find no sequence ready and no owner gone.
    bool nothingDueNextFrame(std::uint64_t structureAt) const;
    void runPhase(WaitKind phase);
    void sweep();
    Entry* findEntry(SequenceId id);
    const Entry* findEntry(SequenceId id) const;

    void setWaitKind(Entry& e, WaitKind kind);

    const Time& time_;
    const World* world_ = nullptr;
    // Entries by the wait they were last suspended in (finished ones too, until swept): a phase
    // that no entry waits for has nothing to resume.
    std::array<int, 8> waitKinds_{};
    // Structure version at which a whole pass found every entry's owner live (0: not known);
    // `added_` tells a pass whether entries came in that it did not look at.
    std::uint64_t ownersLiveAt_ = 0;
    std::uint64_t added_ = 0;
    // No sequence waiting for seconds is due before these times (they may be early, never late),
    // so that a frame on which none is due and nothing else waits skips the pass.
    double scaledDue_ = kNever;
    double realDue_ = kNever;
    static constexpr double kNever = 1e300;
    bool maySweep_ = false;  // some entry is finished or stopped
    int watchers_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<TimedCall> calls_;
    SequenceId nextId_ = 1;
    Entry* resuming_ = nullptr;
    int depth_ = 0;
};

}  // namespace engine
