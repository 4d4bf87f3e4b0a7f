/*
 * Keeps an object's active state, tag and component list in step with the world, which is told of
 * each change that matters to it. Destruction is only marked here; the world carries it out.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    world_.noteStructureChange();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool before = activeInHierarchy_;
    // The whole subtree is refreshed before the world hears of it. Under an inactive parent only
    // activeSelf_ changes, and the method returns without a report.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (before == activeInHierarchy_) return;
    world_.noteStructureChange();
    world_.onHierarchyActiveChanged(*this, activeInHierarchy_);
}

void GameObject::refreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->refreshActive(activeInHierarchy_);
}

std::string GameObject::path() const {
    std::string p = "/" + name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set and the kept lookups dropped before registration, so that code reached
    // from there can use the component and find it.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    componentsChanged();
    world_.noteStructureChange();
    world_.registerComponent(raw);
    return raw;
}

void GameObject::markDestroyPending() {
    world_.noteStructureChange();
    destroyPending_ = true;
    for (auto& c : components_) c->destroyPending_ = true;
    for (auto& child : children_) child->markDestroyPending();
}

void GameObject::destroy() { world_.destroy(this); }

}  // namespace engine
