#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/Handle.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Emissive };
enum class BlendMode { Opaque, Alpha, Additive };

// A material: a shader kind plus named float and colour properties. The properties the shaders
// read are mirrored into fields so drawing never looks up strings:
//   "_Color" (tint, alpha used when blended), "_EmissionColor", "_WetDry" (0 dry .. 1 soaked:
//   darker albedo, sharper and stronger highlights), "_Glossiness" (0..1), "_Emission" (intensity).
// Other names are stored and read back for the game's own use.
class Material {
public:
    Material() = default;
    explicit Material(ShaderKind kind, std::string shaderName = {});

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name, float fallback = 0.0f) const;
    bool hasFloat(std::string_view name) const;
    void setColor(std::string_view name, glm::vec4 value);
    glm::vec4 getColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    bool hasColor(std::string_view name) const;

    ShaderKind kind = ShaderKind::Lit;
    std::string shaderName;     // the name a game component may test for
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    TextureHandle texture;      // none: plain white
    glm::vec2 textureScale{1.0f};

    // Mirrors of the named properties above.
    glm::vec4 colour{1.0f};
    glm::vec3 emissionColour{0.0f};
    float emission = 1.0f;
    float wetness = 0.0f;
    float glossiness = 0.2f;

private:
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, glm::vec4> colours_;
};

}  // namespace engine
