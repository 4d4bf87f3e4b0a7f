#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

class Transform;
struct TransformWatchTag;
using TransformWatchId = Handle<TransformWatchTag>;

// The objects whose watched transforms went stale since the last look, so a system that mirrors
// world poses (the physics of static colliders) visits only what moved. A transform has at most
// one watch; it names the watch by handle, so a watch that is gone is simply forgotten.
class TransformWatch {
public:
    TransformWatch();
    ~TransformWatch();
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // From now on, t going stale notes its object.
    void watch(Transform& t);
    // The objects noted since the last call (out cleared first), duplicates included. False when
    // more were noted than are kept: then anything watched may have moved.
    bool take(std::vector<HandleId>& out);

private:
    friend class Transform;
    static constexpr std::size_t kMaxNoted = 8192;
    static TransformWatch* find(TransformWatchId id);
    void note(HandleId object);

    TransformWatchId id_;
    std::vector<HandleId> noted_;
    bool overflowed_ = false;
};

}  // namespace engine
