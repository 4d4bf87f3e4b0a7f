#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/HandlePool.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;
struct TransformWatchTag;

// Position, rotation and scale of a scene object relative to its parent, plus the hierarchy
// operations (the hierarchy itself is kept by GameObject). The world matrix, rotation and scale
// are cached; a change marks the transform and everything below it stale, and the next read
// recomputes only the stale chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    const vec3& localPosition() const { return localPosition_; }
    const quat& localRotation() const { return localRotation_; }
    const vec3& localScale() const { return localScale_; }
    void setLocalPosition(const vec3& p) {
        localPosition_ = p;
        markStale();
    }
    void setLocalRotation(const quat& r) {
        localRotation_ = glm::normalize(r);
        markStale();
    }
    void setLocalScale(const vec3& s) {
        localScale_ = s;
        markStale();
    }
    vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const vec3& degrees) {
        localRotation_ = math::fromEuler(degrees);
        markStale();
    }

    vec3 position() const { return vec3(localToWorld()[3]); }
    const quat& rotation() const {
        refresh();
        return worldRotation_;
    }
    const vec3& lossyScale() const {
        refresh();
        return worldScale_;
    }
    void setPosition(const vec3& world);
    void setRotation(const quat& world);
    vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const vec3& degrees) { setRotation(math::fromEuler(degrees)); }
    void setPositionAndRotation(const vec3& p, const quat& r) {
        setPosition(p);
        setRotation(r);
    }

    vec3 forward() const { return rotation() * math::kForward; }
    vec3 up() const { return rotation() * math::kUp; }
    vec3 right() const { return rotation() * math::kRight; }

    const mat4& localToWorld() const {
        refresh();
        return world_;
    }
    // Grows whenever the cached world matrix is recomputed, so a reader can skip an unchanged one.
    std::uint32_t worldVersion() const {
        refresh();
        return worldVersion_;
    }
    mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 transformPoint(const vec3& local) const { return vec3(localToWorld() * vec4(local, 1)); }
    vec3 inverseTransformPoint(const vec3& world) const { return vec3(worldToLocal() * vec4(world, 1)); }
    vec3 transformDirection(const vec3& local) const { return rotation() * local; }
    vec3 inverseTransformDirection(const vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const vec3& delta) { setPosition(position() + delta); }
    void rotate(const vec3& eulerDegrees);  // about local axes
    void rotateAround(const vec3& point, const vec3& axis, float degrees);
    void lookAt(const vec3& target, const vec3& up = math::kUp);

    // Hierarchy.
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* child(int index) const;
    // Path of child names separated by '/', inactive children included.
    Transform* find(std::string_view path) const;
    Transform* root() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const Transform& other) const;

private:
    friend class TransformWatch;
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;
    void markStale();
    void noteMoved();

    GameObject& owner_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
    // A stale transform has only stale descendants, so marking can stop at the first stale one.
    mutable bool stale_ = true;
    mutable std::uint32_t worldVersion_ = 0;
    mutable mat4 world_{1.0f};
    mutable quat worldRotation_{1, 0, 0, 0};
    mutable vec3 worldScale_{1.0f};
    Handle<TransformWatchTag> watch_;  // who hears that this went stale
};

}  // namespace engine
