/*
 * Turns local poses into cached world poses on demand and moves objects between the lists that own
 * them. Setters write local values, converting world input through the parent's pose, and then
 * mark the subtree stale; a later read recomputes upward until it meets a fresh ancestor.
 * Hierarchy edits work on the parent's child list, or on the scene's root list for an object
 * without a parent, and tell the world that its structure changed.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformWatch.h"
#include "platform/core/World.h"

namespace engine {

void Transform::recompute() const {
    // Translation * rotation * scale, composed column by column.
    mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = vec4(localPosition_, 1.0f);
    if (const Transform* p = parent()) {
        // Reading the parent refreshes it first, so a stale chain is recomputed from the top down.
        world_ = p->localToWorld() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
        // Scales multiply per axis and ignore rotation: parent (2,2,2) with local (3,1,1) gives
        // (6,2,2).
        worldScale_ = p->lossyScale() * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    ++worldVersion_;
    stale_ = false;
}

void Transform::markStale() {
    // Stopping here also means a watch hears once per change from fresh to stale. Further moves
    // stay silent until someone reads the world pose again.
    if (stale_) return;
    stale_ = true;
    if (watch_) noteMoved();
    for (const auto& c : owner_.children_) c->transform_.markStale();
}

void Transform::noteMoved() {
    if (TransformWatch* w = TransformWatch::find(watch_)) {
        w->note(owner_.handleId());
    } else {
        // The watch is gone; clearing the handle spares later moves the failed lookup.
        watch_ = {};
    }
}

void Transform::setPosition(const vec3& world) {
    if (const Transform* p = parent()) {
        // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
        localPosition_ = p->inverseTransformPoint(world);
    } else {
        localPosition_ = world;
    }
    markStale();
}

void Transform::setRotation(const quat& world) {
    if (const Transform* p = parent()) {
        // Solves parent * local = world for local; normalizing keeps rounding errors from building
        // up.
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    } else {
        localRotation_ = glm::normalize(world);
    }
    markStale();
}

void Transform::rotate(const vec3& eulerDegrees) { setLocalRotation(localRotation_ * math::fromEuler(eulerDegrees)); }

void Transform::rotateAround(const vec3& point, const vec3& axis, float degrees) {
    const quat q = math::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const vec3& target, const vec3& up) {
    const vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is left as it was.
    if (glm::length(dir) > 1e-6f) setRotation(math::lookRotation(dir, up));
}

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == owner_.parent_) return;
    for (GameObject* p = target; p; p = p->parent_) {
        if (p == &owner_) return;  // would make a cycle
    }
    // The world pose must be read while the old parent is still set. Reading also makes this
    // transform fresh, so the markStale below runs in full and reaches the descendants and the
    // watch.
    const vec3 worldPos = position();
    const quat worldRot = rotation();
    const vec3 worldScale = lossyScale();
    owner_.world_.noteStructureChange();

    std::vector<std::unique_ptr<GameObject>>& from =
        owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &owner_; });
    // Ownership leaves the old list before the new one takes it; the object itself stays at the
    // same address.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    const bool wasActive = owner_.activeInHierarchy_;
    owner_.parent_ = target;
    if (target) {
        target->children_.push_back(std::move(self));
        owner_.scene_ = target->scene_;
    } else {
        owner_.scene_->roots_.push_back(std::move(self));
    }
    // Descendants follow the scene of their new root.
    struct SceneFix {
        static void apply(GameObject& o, Scene* s) {
            o.scene_ = s;
            for (auto& c : o.children_) apply(*c, s);
        }
    };
    SceneFix::apply(owner_, owner_.scene_);
    markStale();

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const vec3 parentScale = target ? target->transform_.lossyScale() : vec3(1.0f);
        localScale_ = worldScale / glm::max(parentScale, vec3(1e-6f));
        markStale();
    }
    // The flags of the subtree are brought up to date first, because onHierarchyActiveChanged does
    // nothing when the object's flag differs from the state it is told.
    owner_.refreshActive(target ? target->activeInHierarchy_ : true);
    if (wasActive != owner_.activeInHierarchy_) owner_.world_.onHierarchyActiveChanged(owner_, owner_.activeInHierarchy_);
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[static_cast<std::size_t>(index)]->transform_;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b", and an empty path returns this
        // transform.
        if (head.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& c : current->owner_.children_) {
            // The first child with the name wins and there is no backtracking: if only the second
            // of two children named "A" holds "B", "A/B" returns null.
            if (c->name_ == head) {
                next = &c->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &owner_) return static_cast<int>(i);
    }
    return -1;
}

void Transform::setSiblingIndex(int index) {
    auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    const int from = siblingIndex();
    if (from < 0) return;
    // The list holds at least this object here, so the upper bound is never below 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == from) return;
    owner_.world_.noteStructureChange();  // walking order changed
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after removal: moving A to 2 in [A, B, C, D] gives
    // [B, C, A, D].
    list.insert(list.begin() + index, std::move(self));
}

void Transform::setAsLastSibling() {
    const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    setSiblingIndex(static_cast<int>(list.size()) - 1);
}

bool Transform::isChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
