#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

// A collision volume on a scene object. Without a rigid body above it, it is static; on a rigid
// body's object (or below it) it becomes part of that body. Triggers report overlaps only.
class Collider : public Component {
public:
    bool isTrigger = false;
    vec3 center{0.0f};
    // Triggers normally ignore the infinite ground plane.
    bool detectsGroundPlane = false;

    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // The shape in the collider's own frame, scaled by the object's world scale.
    virtual CollisionShape shape(const vec3& scale) const = 0;
    // Call after changing a shape field at run time.
    void markChanged();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    BodyHandle staticBody_;
    TriggerHandle trigger_;
    Pose syncedPose_;
    vec3 syncedScale_{1.0f};
    std::uint32_t syncedWorldVersion_ = 0;  // of the transform at the last sync
    bool registered_ = false;
    mutable Ref<Rigidbody> body_;
    mutable std::uint64_t bodyVersion_ = 0;
};

class BoxCollider : public Collider {
public:
    vec3 size{1.0f};
    CollisionShape shape(const vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    CollisionShape shape(const vec3& scale) const override;
};

// Along the local y axis; `height` is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CollisionShape shape(const vec3& scale) const override;
};

struct MeshShape {
    std::vector<vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// Triangle meshes for static roads and terrain; `convex` hulls for moving bodies.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const MeshShape> mesh;
    bool convex = false;
    CollisionShape shape(const vec3& scale) const override;
};

// Contact report between two bodies.
struct Collision {
    Collider* collider = nullptr;  // the other side
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    vec3 relativeVelocity{0.0f};
    vec3 point{0.0f};
    vec3 normal{0.0f};
};

}  // namespace engine
