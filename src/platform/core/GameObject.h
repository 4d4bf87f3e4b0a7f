/*
 * Holds the scene tree and answers component queries on it. Each object owns its children and
 * components, while parent, scene and world are plain links back. The queries up and down the tree
 * are built on getComponent, which keeps its answers until the component list changes. Component
 * is only declared here and completed by the include at the end, so either header can be included
 * first.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;
class World;

namespace detail {
// One address per type: the key of a kept component lookup.
template <class T> inline constexpr char kLookupKey = 0;
}  // namespace detail

// A scene object: name, tag, layer, active flag, transform, ordered children and components.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    Scene* scene() const { return scene_; }
    World& world() const { return world_; }
    // Path from the scene root, "/A/B/C".
    std::string path() const;

    template <class T, class... Args> T* addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows whenever a component is added or removed: lets callers keep what they found on it.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

    // Deferred to the end of the frame; the object stays readable until then.
    void destroy();

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    Component* attach(std::unique_ptr<Component> component);
    // After any change to the component list; the kept lookups may no longer hold.
    void componentsChanged() {
        // Null answers go stale as well: without this, a type once looked up in vain would stay
        // missing after it was added.
        lookups_.clear();
        ++componentsVersion_;
    }
    void refreshActive(bool parentActive);
    void markDestroyPending();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Kept result of this object's own flag and those of all its ancestors, so that reading it
    // needs no walk up the tree; refreshActive must run whenever one of them changes.
    bool activeInHierarchy_ = true;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    // getComponent's answers by type (null ones too), asked every frame by many callers.
    struct Lookup {
        // The address of kLookupKey<T>, compared but not read through.
        const void* type;
        const void* found;
    };
    // Mutable because the const getComponent fills it, which means that even lookups write to the
    // object and must not run on two threads at once.
    mutable std::vector<Lookup> lookups_;
    std::uint32_t componentsVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args> T* GameObject::addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, with its full type; the component stays at this address while
    // components_ owns it.
    T* raw = component.get();
    attach(std::move(component));
    return raw;
}

// The first call for a type scans the components in the order they were attached and keeps the
// first match; later calls stop at the kept entry. T may also be a base class, which gets an entry
// of its own. Asking for a type the object lacks scans once, stores null, and returns that null
// until componentsChanged clears the list.
template <class T> T* GameObject::getComponent() const {
    const void* key = &detail::kLookupKey<T>;
    for (const Lookup& l : lookups_) {
        if (l.type == key) return static_cast<T*>(const_cast<void*>(l.found));
    }
    T* found = nullptr;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            break;
        }
    }
    // Stored from a T* and cast back to the same T*, as the key guarantees. A Component* would not
    // do, since its address can differ under multiple inheritance.
    lookups_.push_back({key, static_cast<const void*>(found)});
    return found;
}

// Appends without clearing `out`, and scans afresh each time, as only single answers are kept.
template <class T> void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

// Searches depth first, the object itself before its children. Each level repeats the active test,
// so an inactive child hides its whole branch unless includeInactive is set. A disabled component
// still counts, because only the object's state is looked at.
template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const auto& child : children_) {
        if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T> void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (const auto& child : children_) child->getComponentsInChildren<T>(out, includeInactive);
}

// Starts at the object itself and ignores active flags on the way up.
template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* found = o->getComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine

#include "platform/core/Component.h"
