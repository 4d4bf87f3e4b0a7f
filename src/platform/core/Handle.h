#pragma once

#include <cstdint>

namespace engine {

class Object;

// Every engine object (scene object or component) owns one slot; a handle names the slot plus the
// generation it was issued for, so a handle to a destroyed object reads as empty, never dangles.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const HandleId&) const = default;
};

namespace handles {
HandleId acquire(Object* object);
void release(HandleId id);
Object* resolve(HandleId id);
std::uint32_t liveCount();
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
