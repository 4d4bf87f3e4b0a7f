#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"
#include "shared/Hash.h"

// Small geometry helpers for the world's props. Everything is appended into one MeshData per
// material so a tile or a city draws with a handful of static renderers.
namespace worldcontent::kit {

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

// A tree of one of a few kinds (0 conifer, 1 broadleaf, 2 poplar), height in metres.
void tree(engine::MeshData& into, glm::vec3 at, float height, int kind, std::uint32_t seed);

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

}  // namespace worldcontent::kit
