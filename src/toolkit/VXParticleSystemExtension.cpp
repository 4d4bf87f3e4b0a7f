/*
 * Thin setters and one getter over an emitter, so callers need not know its settings layout. Apart
 * from EnableEmission, which calls the emitter itself, they read or write a field of p.settings.
 * Values are stored as given, except the particle limit.
 */
#include "toolkit/VXParticleSystemExtension.h"

#include <algorithm>

#include "platform/render/LineDrawer.h"

using namespace engine;

namespace VXParticleSystemExtension {

void EnableEmission(ParticleSystem& p, bool enabled) { p.setEmitting(enabled); }
float GetEmissionRate(const ParticleSystem& p) { return p.settings.rate; }
void SetEmissionRate(ParticleSystem& p, float emissionRate) { p.settings.rate = emissionRate; }
// Writes the same startSize field as SetStartSize, so the later of the two calls wins.
void SetEmissionSize(ParticleSystem& p, float emissionSize) { p.settings.startSize = emissionSize; }
void SetStartSize(ParticleSystem& p, float startSize) { p.settings.startSize = startSize; }
void SetStartSpeed(ParticleSystem& p, float emissionSpeed) { p.settings.speed = emissionSpeed; }
void SetEmissionColor(ParticleSystem& p, glm::vec4 color) { p.settings.colour = color; }
void SetStartLifetime(ParticleSystem& p, float lifeTime) { p.settings.lifetime = lifeTime; }
// A negative limit becomes 0: -5 is stored as 0, 200 as 200.
void SetMaxParticles(ParticleSystem& p, int maxParticles) { p.settings.maxParticles = std::max(maxParticles, 0); }
void SetSimulationSpace(ParticleSystem& p, SimulationSpace space) { p.settings.space = space; }
void SetGravityModifier(ParticleSystem& p, float gravity) { p.settings.gravityModifier = gravity; }

}  // namespace VXParticleSystemExtension
