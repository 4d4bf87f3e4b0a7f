#pragma once

#include <functional>
#include <vector>

#include "platform/render/MeshData.h"

// Procedural meshes. Triangles are wound so that cross(b - a, c - a) points out of the surface;
// the GL backend treats that as the front face.
namespace engine::meshes {

// Axis-aligned box centred on the origin.
MeshData box(glm::vec3 size, glm::vec4 colour = glm::vec4(1.0f));
// Upright cylinder (y axis) centred on the origin.
MeshData cylinder(float radius, float height, int segments = 24, bool caps = true, glm::vec4 colour = glm::vec4(1.0f));
// Flat rectangle in the xz plane centred on the origin, facing +y, `cells` quads along each side; uv 0..uvScale.
MeshData plane(glm::vec2 size, int cells = 1, float uvScale = 1.0f, glm::vec4 colour = glm::vec4(1.0f));
// Sweeps a 2D profile (x right, y up, counter-clockwise seen looking along the path) along a
// 3D path. Profile edges stay sharp; the ends are left open. uv: u along the profile, v in metres.
MeshData extrusion(const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& path,
                   bool closedProfile = true, glm::vec4 colour = glm::vec4(1.0f));
// Flat strip along a polyline, facing up; u = 0 at the left edge, 1 at the right, v = metres * uvPerMetre.
MeshData roadRibbon(const std::vector<glm::vec3>& polyline, float width, float uvPerMetre = 0.1f,
                    glm::vec4 colour = glm::vec4(1.0f));
// Grid of cells x cells quads over [0, size.x] x [0, size.y] with y = height(x, z).
MeshData terrainPatch(glm::vec2 size, int cells, const std::function<float(float, float)>& height,
                      float uvScale = 1.0f, glm::vec4 colour = glm::vec4(1.0f));

}  // namespace engine::meshes
