/*
 * Collects the ids of objects whose watched transforms went stale, for one reader to take in bulk.
 * Transforms hold only a handle, which find turns into a pointer while the watch lives.
 */
#include "platform/core/TransformWatch.h"

#include "platform/core/Transform.h"

namespace engine {
namespace {

HandlePool<TransformWatch*, TransformWatchTag>& watches() {
    static HandlePool<TransformWatch*, TransformWatchTag> pool;
    return pool;
}

}  // namespace

TransformWatch::TransformWatch() : id_(watches().add(this)) {}

TransformWatch::~TransformWatch() { watches().remove(id_); }

TransformWatch* TransformWatch::find(TransformWatchId id) {
    TransformWatch* const* w = watches().get(id);
    return w ? *w : nullptr;
}

// Replaces an earlier watch. A transform already stale notes nothing until it has been read and
// changed again.
void TransformWatch::watch(Transform& t) { t.watch_ = id_; }

bool TransformWatch::take(std::vector<HandleId>& out) {
    out.swap(noted_);
    noted_.clear();
    const bool complete = !overflowed_;
    overflowed_ = false;
    return complete;
}

void TransformWatch::note(HandleId object) {
    if (overflowed_) return;
    // The 8193rd note empties the list; later ones are ignored until take resets the flag.
    if (noted_.size() >= kMaxNoted) {
        overflowed_ = true;
        noted_.clear();
        return;
    }
    noted_.push_back(object);
}

}  // namespace engine
