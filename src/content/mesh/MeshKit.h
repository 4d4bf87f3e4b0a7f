#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Handle.h"
#include "platform/render/MeshData.h"
#include "shared/Hash.h"

namespace engine {
class GameObject;
class RenderWorld;
}  // namespace engine

// The geometry kit of the world's props and the vehicles. Parts are appended into one MeshData
// per material, so a tile, a city or a whole truck body draws with a handful of renderers.
namespace content::mesh {

// --- Props placed by a frame (world scenery) ---

glm::mat4 place(glm::vec3 position, float yawDegrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f));

// Box resting on y = 0 of its frame (bottom face left out: nobody looks at it).
void box(engine::MeshData& into, const glm::mat4& at, glm::vec3 size, glm::vec4 colour, bool bottom = false);
// Upright prism of `sides` faces, radius r at the bottom and rTop at the top; rTop = 0 is a cone.
void prism(engine::MeshData& into, const glm::mat4& at, float r, float rTop, float height, int sides,
           glm::vec4 colour, bool topCap = true);
// Quad facing down (a ceiling lamp) or up (a road mark), centred at `at`.
void flatQuad(engine::MeshData& into, const glm::mat4& at, glm::vec2 size, glm::vec4 colour, bool facingUp);
// Every vertex gets this uv (props with a textured material use a plain texel).
void setUv(engine::MeshData& m, std::size_t fromVertex, glm::vec2 uv);

// A tree of one of a few kinds (0 conifer, 1 broadleaf, 2 poplar), height in metres, standing
// with the foot of its trunk at `at`: plant it at the ground's height there.
void tree(engine::MeshData& into, glm::vec3 at, float height, int kind, std::uint32_t seed);
// The trunks' colour: a tree's trunk is the run of vertices of this colour.
inline const glm::vec4 kBark{0.33f, 0.24f, 0.16f, 1.0f};
// Moves each tree of `trees` up or down so that it stands on `ground` (where ground lies under it).
void plantOn(engine::MeshData& trees, const engine::MeshData& ground);
// Height of the highest surface of `ground` above the point (x, z), if any.
std::optional<float> surfaceHeight(const engine::MeshData& ground, glm::vec2 p);

// Deterministic hash for placement: same template, same scenery.
using shared::hash;
float unit(std::uint32_t h);  // 0..1

// Offset polyline (horizontal offset to the right of travel, metres).
std::vector<glm::vec3> offsetPath(const std::vector<glm::vec3>& path, float right);
std::vector<glm::vec3> reversed(std::vector<glm::vec3> path);
float pathLength(const std::vector<glm::vec3>& path);
// Point and direction at distance s along the path.
void alongPath(const std::vector<glm::vec3>& path, float s, glm::vec3& point, glm::vec3& dir);
// Horizontal distance from p to the polyline.
float distanceToPath(const std::vector<glm::vec3>& path, glm::vec2 p);

// --- Parts by their centre (vehicles) ---

// Vertex-coloured parts merged into one mesh, so a whole truck body is a single draw.
class MeshKit {
public:
    // Axis-aligned box by its centre and full size.
    MeshKit& box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour);
    // Box between two corners.
    MeshKit& span(glm::vec3 a, glm::vec3 b, glm::vec4 colour);
    // Cylinder along the x, y or z axis (0, 1, 2).
    MeshKit& cylinder(glm::vec3 centre, int axis, float radius, float length, glm::vec4 colour, int segments = 16);
    // A convex outline in the side view (z, y), extruded across x from x0 to x1: hoods, fairings, wedges.
    MeshKit& sideProfile(const std::vector<glm::vec2>& zy, float x0, float x1, glm::vec4 colour);
    // A quad facing `normal` (for lamp lenses and glass panes): centre, half extents along u and v.
    MeshKit& panel(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec4 colour);
    // Mirrored copy across x = 0 of everything added from `from` on.
    MeshKit& mirrorX(std::size_t from);
    std::size_t mark() const { return data_.positions.size(); }
    bool empty() const { return data_.indices.empty(); }
    const engine::MeshData& data() const { return data_; }
    engine::MeshData take() { return std::move(data_); }
    static MeshKit from(engine::MeshData data) {
        MeshKit k;
        k.data_ = std::move(data);
        return k;
    }

private:
    engine::MeshData data_;
};

// The shared materials of the vehicles, made once per render world.
enum class Finish { Paint, Matte, Chrome, Glass, Rubber, Interior, HeadLamp, RearLamp, BrakeLamp, Indicator, Beacon, Marker, Shade };

// Meshes are cached by name per render world: every truck of a kind shares them.
engine::MeshHandle cachedMesh(engine::RenderWorld& rw, const std::string& name, const std::function<engine::MeshData()>& build);
engine::MaterialHandle finish(engine::RenderWorld& rw, Finish f);

// Adds a mesh renderer with the named mesh (built on first use) to `object`; nothing to draw
// when no render system runs, but the renderer is there all the same.
void addMesh(engine::GameObject& object, const std::string& meshName, Finish f,
             const std::function<engine::MeshData()>& build);

// Colours.
inline glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
inline const glm::vec4 kChrome = rgb(215, 218, 222);
inline const glm::vec4 kBlack = rgb(28, 28, 30);
inline const glm::vec4 kFrame = rgb(40, 40, 44);
inline const glm::vec4 kTyre = rgb(24, 24, 24);
inline const glm::vec4 kRim = rgb(190, 192, 196);
inline const glm::vec4 kGlass = rgb(40, 58, 72);
inline const glm::vec4 kGrey = rgb(110, 112, 116);
inline const glm::vec4 kDarkGrey = rgb(64, 66, 70);
inline const glm::vec4 kWhite = rgb(236, 236, 232);
inline const glm::vec4 kLensClear = rgb(200, 200, 190);
inline const glm::vec4 kLensRed = rgb(120, 20, 18);
inline const glm::vec4 kLensAmber = rgb(150, 90, 10);

}  // namespace content::mesh
