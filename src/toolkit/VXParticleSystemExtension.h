#pragma once

#include <glm/glm.hpp>

#include "platform/render/ParticleEmitter.h"

namespace engine {
class ParticleSystem;
}

// Shorthand setters for a particle emitter.
namespace VXParticleSystemExtension {

void EnableEmission(engine::ParticleSystem& particleSystem, bool enabled);
// The upper constant of the emission rate, particles per second.
float GetEmissionRate(const engine::ParticleSystem& particleSystem);
// Sets the upper constant; the lower constant and whether the rate draws between them stay.
void SetEmissionRate(engine::ParticleSystem& particleSystem, float emissionRate);
// The size over the lifetime starts from this size.
void SetEmissionSize(engine::ParticleSystem& particleSystem, float emissionSize);
void SetStartSize(engine::ParticleSystem& particleSystem, float startSize);
void SetStartSpeed(engine::ParticleSystem& particleSystem, float emissionSpeed);
void SetEmissionColor(engine::ParticleSystem& particleSystem, glm::vec4 color);
void SetStartLifetime(engine::ParticleSystem& particleSystem, float lifeTime);
void SetMaxParticles(engine::ParticleSystem& particleSystem, int maxParticles);
void SetSimulationSpace(engine::ParticleSystem& particleSystem, engine::SimulationSpace space);
void SetGravityModifier(engine::ParticleSystem& particleSystem, float gravity);

}  // namespace VXParticleSystemExtension
