#pragma once

#include <cstdint>

#include "platform/core/HandlePool.h"

namespace engine {

class Object;
struct ObjectTag;

// Every engine object (scene object or component) owns one slot in the object pool, so a handle
// to a destroyed object reads as empty, never dangles.
using HandleId = Handle<ObjectTag>;

namespace handles {
HandleId acquire(Object* object);
void release(HandleId id);
std::uint32_t liveCount();

namespace detail {
// Set when the first handle is issued. Every weak reference's read goes through resolve(), so it
// stays inline: no call and no guard of a function-local static.
extern HandlePool<Object*, ObjectTag>* livePool;
}  // namespace detail

inline Object* resolve(HandleId id) {
    const HandlePool<Object*, ObjectTag>* pool = detail::livePool;
    if (!pool) return nullptr;
    Object* const* object = pool->get(id);
    return object ? *object : nullptr;
}
}  // namespace handles

// Weak reference to an Object-derived T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);  // defined in Object.h

    T* get() const { return static_cast<T*>(handles::resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

}  // namespace engine
