#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace engine {

// Where live particles stay: in the world, with the emitter, or with another object (`spaceTransform`).
enum class SimulationSpace { World, Local, Custom };

struct Particle {
    glm::vec3 position{0.0f};  // world or emitter-local, as the emitter's space says
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
};

// Settings of a particle emitter, in the terms the game sets them.
struct ParticleSettings {
    bool emitting = true;
    float rate = 10.0f;          // particles per second (the upper constant of the rate)
    float rateMin = 0.0f;        // lower constant, used when `rateBetweenConstants`
    bool rateBetweenConstants = false;
    float startSize = 0.5f;
    float endSizeScale = 2.0f;   // size at death as a multiple of the start size
    glm::vec4 colour{1.0f};      // alpha fades to 0 over the lifetime
    float lifetime = 2.0f;       // seconds
    float speed = 1.0f;          // metres per second along the emitter's +z, spread by the cone
    float coneDegrees = 15.0f;
    int maxParticles = 100;
    SimulationSpace space = SimulationSpace::World;
    float gravityModifier = 0.0f;  // 1 = normal gravity
    bool additive = false;
    int layer = 0;
    bool visible = true;
    glm::vec3 spawnBox{0.0f};    // half extents of the emitter-local box particles start in; 0: a point
    float stretch = 0.0f;        // streaks: seconds of travel drawn along the velocity (rain)
};

// A deterministic emitter: the same seed, transforms and time steps give the same particles.
class ParticleEmitter {
public:
    explicit ParticleEmitter(std::uint32_t seed = 1) : rng_(seed ? seed : 1) {}

    ParticleSettings settings;
    glm::mat4 transform{1.0f};  // the emitter's place in the world
    glm::mat4 spaceTransform{1.0f};  // the custom simulation space's place in the world

    // Advances by dt seconds; `particleFraction` caps the live count at that share of maxParticles.
    void simulate(float dt, float particleFraction = 1.0f);
    // Emits `count` particles at once (for puffs), regardless of `emitting`.
    void emit(int count);
    void clear() { particles_.clear(); accumulator_ = 0.0f; }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t liveCount() const { return particles_.size(); }
    // Camera-facing quads of the live particles.
    void appendQuads(MeshData& into, glm::vec3 cameraRight, glm::vec3 cameraUp) const;

private:
    void spawnOne();
    float random01();

    std::vector<Particle> particles_;
    float accumulator_ = 0.0f;
    std::uint32_t rng_;
    int cap_ = 0;
};

}  // namespace engine
