/*
 * Stores named properties in two maps and mirrors a few of them into plain fields; a value written
 * straight to a field bypasses the map, so the getters do not see it.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace engine {

Material::Material(ShaderKind k, std::string name) : kind(k), shaderName(std::move(name)) {
    // Puts the field defaults into the maps too, so hasColor and getFloat find these three names
    // on a material built here.
    setColor("_Color", colour);
    setFloat("_WetDry", wetness);
    setFloat("_Glossiness", glossiness);
}

void Material::setFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
    // Only the field is clamped; the map keeps the raw value. Setting 1.5 makes getFloat return
    // 1.5 while wetness becomes 1.0.
    if (name == "_WetDry") wetness = std::clamp(value, 0.0f, 1.0f);
    else if (name == "_Glossiness") glossiness = std::clamp(value, 0.0f, 1.0f);
    else if (name == "_Emission") emission = std::max(value, 0.0f);
}

float Material::getFloat(std::string_view name, float fallback) const {
    const auto it = floats_.find(std::string(name));
    return it == floats_.end() ? fallback : it->second;
}

bool Material::hasFloat(std::string_view name) const { return floats_.count(std::string(name)) != 0; }

void Material::setColor(std::string_view name, glm::vec4 value) {
    colours_[std::string(name)] = value;
    if (name == "_Color") colour = value;
    else if (name == "_EmissionColor") emissionColour = glm::vec3(value);
}

glm::vec4 Material::getColor(std::string_view name, glm::vec4 fallback) const {
    const auto it = colours_.find(std::string(name));
    return it == colours_.end() ? fallback : it->second;
}

bool Material::hasColor(std::string_view name) const { return colours_.count(std::string(name)) != 0; }

}  // namespace engine
