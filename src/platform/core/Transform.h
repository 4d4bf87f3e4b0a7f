#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent, plus the hierarchy
// operations (the hierarchy itself is kept by GameObject).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    const vec3& localPosition() const { return localPosition_; }
    const quat& localRotation() const { return localRotation_; }
    const vec3& localScale() const { return localScale_; }
    void setLocalPosition(const vec3& p) { localPosition_ = p; }
    void setLocalRotation(const quat& r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(const vec3& s) { localScale_ = s; }
    vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const vec3& degrees) { localRotation_ = math::fromEuler(degrees); }

    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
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

    mat4 localToWorld() const;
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
    GameObject& owner_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
};

}  // namespace engine
