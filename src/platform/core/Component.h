#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct Time;

// A behaviour attached to a scene object. The engine calls the hooks in this order: awake and
// onEnable when it comes into being active, start before its first update, fixedUpdate per physics
// step (then trigger and contact reports), update, lateUpdate; onDisable and onDestroy at the end.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    void invoke(std::function<void()> call, float delay);
    void invokeRepeating(std::function<void()> call, float delay, float rate);
    template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C>>>
    void invoke(void (C::*method)(), float delay) {
        invoke([this, method] { (static_cast<C*>(this)->*method)(); }, delay);
    }
    template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C>>>
    void invokeRepeating(void (C::*method)(), float delay, float rate) {
        invokeRepeating([this, method] { (static_cast<C*>(this)->*method)(); }, delay, rate);
    }
    void cancelInvoke();
    bool isInvoking() const;

    const Time& time() const;

    // Engine hooks. The world drops a component from the per-frame passes it does not override
    // (these defaults mark it), so overrides must not call them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { idleHooks_ |= kFixedUpdateHook; }
    virtual void update() { idleHooks_ |= kUpdateHook; }
    virtual void lateUpdate() { idleHooks_ |= kLateUpdateHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) { idleHooks_ |= kTriggerEnterHook; }
    virtual void onTriggerStay(Collider&) { idleHooks_ |= kTriggerStayHook; }
    virtual void onTriggerExit(Collider&) { idleHooks_ |= kTriggerExitHook; }
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    // Whether a trigger hook (0 enter, 1 stay, 2 exit) was found not overridden: reports skip it.
    bool triggerHookIdle(int phase) const { return (idleHooks_ & (kTriggerEnterHook << phase)) != 0; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    static constexpr std::uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    static constexpr std::uint8_t kTriggerEnterHook = 8, kTriggerStayHook = 16, kTriggerExitHook = 32;

    GameObject* owner_ = nullptr;
    std::uint8_t idleHooks_ = 0;  // per-frame hooks found not overridden
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
};

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {

inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return owner_->getComponentInParent<T>(); }

}  // namespace engine
