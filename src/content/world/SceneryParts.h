#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ColliderComponent.h"
#include "platform/render/Handle.h"
#include "platform/render/MeshData.h"

namespace engine {
class GameObject;
class World;
}

// A piece of scenery as built once and stamped out many times: a few static meshes, each with
// one shared material, an optional collider made from the same triangles, and trigger boxes.
namespace content::world {

enum class PartMaterial { Road, Ground, Props, Facade, Lamps, Water };

struct PartMesh {
    std::string name;
    int layer = 0;
    std::string tag;
    PartMaterial material = PartMaterial::Props;
    engine::MeshData mesh;
    bool collider = false;
};

struct TriggerBox {
    std::string name;
    std::string tag;
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 size{1.0f};
    std::string parent;  // child object of the root that groups these boxes; empty: the root
};

// A solid box on the scenery (a building's walls): static, so the truck and the camera meet it.
// The boxes of one piece of scenery become one static mesh collider on the scenery layer.
struct SolidBox {
    glm::vec3 centre{0.0f};  // of the box, in the root's frame
    float yaw = 0.0f;        // degrees about y
    glm::vec3 size{1.0f};
};

struct SceneryGeometry {
    std::vector<PartMesh> parts;
    std::vector<TriggerBox> triggers;
    std::vector<SolidBox> solids;  // untagged, so the road check never takes them for road
    std::string solidsName = "Colliders";
};

// The uploaded form of a geometry: mesh handles of the current render world and shared collider
// triangles. Kept per name; made again when the render world changes.
class SceneryCache {
public:
    using Builder = SceneryGeometry (*)(const std::string& name);
    // Builds (once) and stamps the scenery under `root`.
    void stamp(engine::GameObject& root, const std::string& name, Builder build);
    // Builds and uploads ahead of the first stamp (loading time).
    void prepare(const std::string& name, Builder build);

private:
    struct Uploaded {
        std::string name;
        int layer = 0;
        std::string tag;
        PartMaterial material;
        engine::MeshHandle mesh;
        std::shared_ptr<const engine::MeshShape> shape;
    };
    struct Entry {
        unsigned generation = 0;
        bool uploaded = false;
        std::vector<Uploaded> parts;
        std::vector<TriggerBox> triggers;
        std::shared_ptr<const engine::MeshShape> solids;  // every solid box in one static mesh
        std::string solidsName;
        std::vector<engine::MeshData> pending;  // CPU meshes kept for uploading into a new render world
    };
    Entry& ready(const std::string& name, Builder build);
    std::map<std::string, Entry> entries_;
};

// The mesh's triangles as collider data.
std::shared_ptr<const engine::MeshShape> shapeOf(const engine::MeshData& mesh);

}  // namespace content::world
