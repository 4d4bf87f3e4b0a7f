#pragma once

#include <string>

namespace engine::glsl {

// GLSL 330 core sources, written to translate to ES 300 by swapping the version line.
extern const char* const kSceneVertex;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSceneFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

// The lines that pick one variant of the scene fragment shader.
// `lights`: how many lamps the draw's loop unrolls for, 0 .. kMaxLights.
// `wet`: the sky's sheen of a soaked surface, with `specular` on a lit kind.
std::string sceneVariantDefines(int kind, bool textured, bool alphaTest, int lights, bool shadows, bool specular, bool fog,
                                bool wet = false);
// `source` with `defines` inserted after its version line.
std::string withDefines(const char* source, const std::string& defines);

constexpr int kMaxLights = 8;

}  // namespace engine::glsl
