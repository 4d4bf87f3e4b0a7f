/*
 * Owns the object pool as a function-local static and publishes its address in livePool, so
 * resolve() answers null until a call here has first built the pool.
 */
#include "platform/core/Handle.h"

#include <cassert>

namespace engine::handles {

HandlePool<Object*, ObjectTag>* detail::livePool = nullptr;

namespace {

HandlePool<Object*, ObjectTag>& pool() {
    static HandlePool<Object*, ObjectTag> p;
    detail::livePool = &p;
    return p;
}

}  // namespace

HandleId acquire(Object* object) { return pool().add(object); }

void release(HandleId id) {
    [[maybe_unused]] const bool removed = pool().remove(id);
    assert(removed);
}

std::uint32_t liveCount() { return static_cast<std::uint32_t>(pool().size()); }

}  // namespace engine::handles
