#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

// One collision shape of a body or trigger, placed in the owner's frame. Triangle meshes are
// for static geometry (roads, terrain) only.
struct CollisionShape {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 1.0f;  // capsule: length of the straight part along its local y
    std::vector<glm::vec3> points;  // convex hull points or mesh vertices
    std::vector<std::uint32_t> indices;  // mesh triangles, three per triangle
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static CollisionShape box(glm::vec3 halfExtents, glm::vec3 offset = glm::vec3(0.0f)) {
        CollisionShape c;
        c.shape = ColliderShape::Box;
        c.halfExtents = halfExtents;
        c.offset = offset;
        return c;
    }
    static CollisionShape sphere(float radius, glm::vec3 offset = glm::vec3(0.0f)) {
        CollisionShape c;
        c.shape = ColliderShape::Sphere;
        c.radius = radius;
        c.offset = offset;
        return c;
    }
    static CollisionShape capsule(float radius, float height, glm::vec3 offset = glm::vec3(0.0f)) {
        CollisionShape c;
        c.shape = ColliderShape::Capsule;
        c.radius = radius;
        c.height = height;
        c.offset = offset;
        return c;
    }
    static CollisionShape convexHull(std::vector<glm::vec3> points) {
        CollisionShape c;
        c.shape = ColliderShape::ConvexHull;
        c.points = std::move(points);
        return c;
    }
    static CollisionShape triangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
        CollisionShape c;
        c.shape = ColliderShape::TriangleMesh;
        c.points = std::move(vertices);
        c.indices = std::move(indices);
        return c;
    }
};

}  // namespace engine
