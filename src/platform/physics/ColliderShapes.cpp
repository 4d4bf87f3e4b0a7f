/*
 * Turns a list of CollisionShape descriptions into one Bullet shape, stored as the root of a
 * ShapeStore. A lone shape with no offset, rotation or centre of mass shift becomes the root
 * directly; otherwise each shape becomes a child of a compound. Bullet keeps only raw pointers to
 * children and mesh data, so the store owns them beside the root and must live as long as it.
 */
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Sets `concave` for a real triangle mesh and never clears it, so one mesh among several shapes
// marks the whole set; the caller starts it at false.
std::unique_ptr<btCollisionShape> makeShape(const CollisionShape& c, ShapeStore& store, bool& concave) {
    switch (c.shape) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(toBt(glm::max(c.halfExtents, glm::vec3(0.001f))));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(std::max(c.radius, 0.001f));
        case ColliderShape::Capsule:
            // Bullet also takes the height without the caps: radius 0.5 and height 1 stand 2 tall.
            return std::make_unique<btCapsuleShape>(std::max(c.radius, 0.001f), std::max(c.height, 0.0f));
        case ColliderShape::ConvexHull: {
            if (c.points.size() < 4) {
                Log::error("physics: convex hull with " + std::to_string(c.points.size()) +
                           " points; using a small box instead");
                return std::make_unique<btBoxShape>(btVector3(0.1f, 0.1f, 0.1f));
            }
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which then runs once after the last point.
            for (const auto& p : c.points) hull->addPoint(toBt(p), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            return hull;
        }
        case ColliderShape::TriangleMesh: {
            if (c.indices.size() < 3 || c.indices.size() % 3 != 0) {
                Log::error("physics: triangle mesh with " + std::to_string(c.indices.size()) +
                           " indices (needs a multiple of three); using a small box instead");
                return std::make_unique<btBoxShape>(btVector3(0.1f, 0.1f, 0.1f));
            }
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            const auto n = static_cast<std::uint32_t>(c.points.size());
            for (std::size_t i = 0; i < c.indices.size(); i += 3) {
                const auto a = c.indices[i], b = c.indices[i + 1], d = c.indices[i + 2];
                // A bad triangle is dropped alone and the rest of the mesh is kept.
                if (a >= n || b >= n || d >= n) {
                    Log::error("physics: triangle mesh index out of range at triangle " + std::to_string(i / 3));
                    continue;
                }
                mesh->addTriangle(toBt(c.points[a]), toBt(c.points[b]), toBt(c.points[d]), false);
            }
            // With every triangle dropped the box stands in, and `concave` stays as it was.
            if (mesh->getNumTriangles() == 0) return std::make_unique<btBoxShape>(btVector3(0.1f, 0.1f, 0.1f));
            concave = true;
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
            // The shape points at the mesh; moving the unique_ptr leaves that address valid.
            store.meshes.push_back(std::move(mesh));
            return shape;
        }
    }
    return std::make_unique<btSphereShape>(0.1f);
}

bool isIdentity(const CollisionShape& c) {
    return c.offset == glm::vec3(0.0f) && c.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

void buildShapes(ShapeStore& store, const std::vector<CollisionShape>& colliders, const glm::vec3& com, bool& hasConcave) {
    hasConcave = false;
    if (colliders.empty()) {
        store.root = std::make_unique<btSphereShape>(0.05f);
        return;
    }
    if (colliders.size() == 1 && isIdentity(colliders[0]) && com == glm::vec3(0.0f)) {
        store.root = makeShape(colliders[0], store, hasConcave);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    for (const auto& c : colliders) {
        auto child = makeShape(c, store, hasConcave);
        // Bullet puts a body's origin at its centre of mass, so an offset of y 1.0 with a centre
        // at 0.4 lands at 0.6.
        btTransform t(toBt(c.rotation), toBt(c.offset - com));
        compound->addChildShape(t, child.get());
        store.children.push_back(std::move(child));
    }
    store.root = std::move(compound);
}

}  // namespace engine
