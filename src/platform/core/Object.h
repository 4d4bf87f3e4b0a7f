#pragma once

#include "platform/core/Handle.h"

namespace engine {

// Base of everything that can be referenced weakly: scene objects and components.
class Object {
public:
    Object() : id_(handles::acquire(this)) {}
    virtual ~Object() { handles::release(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return id_; }
    // True once destruction has been asked for; the object stays readable until the frame ends.
    bool isDestroyPending() const { return destroyPending_; }

protected:
    bool destroyPending_ = false;

private:
    HandleId id_;
};

template <class T>
Ref<T>::Ref(T* object) : id_(object ? static_cast<const Object*>(object)->handleId() : HandleId{}) {}

}  // namespace engine
