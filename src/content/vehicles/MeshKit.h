#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Handle.h"
#include "platform/render/MeshData.h"

namespace engine {
class GameObject;
class RenderWorld;
}  // namespace engine

namespace content::vehicles {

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

}  // namespace content::vehicles
