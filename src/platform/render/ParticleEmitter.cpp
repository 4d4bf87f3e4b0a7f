/*
 * Simulates particles on the CPU and turns them into quads. Each simulate step ages and moves the
 * live particles, removes the expired ones and only then spawns new ones, so freed places can be
 * refilled at once. Positions are stored in the chosen simulation space and brought into the world
 * by appendQuads. All randomness comes from one generator, so adding or reordering draws changes
 * every later particle.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ParticleEmitter::random01() {
    // xorshift32: tiny, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEmitter::spawnOne() {
    if (int(particles_.size()) >= cap_) return;
    // The cosine is drawn evenly between 1 and cos(cone), which spreads directions evenly by area.
    // A cone of 60 degrees draws from 1 down to 0.5.
    const float cone = glm::radians(std::clamp(settings.coneDegrees, 0.0f, 180.0f));
    // Uniform over the spherical cap around +z.
    const float cosT = 1.0f - random01() * (1.0f - std::cos(cone));
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = random01() * 6.2831853f;
    const glm::vec3 localDir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.lifetime = std::max(settings.lifetime, 1e-3f);
    p.size = settings.startSize;
    glm::vec3 local(0.0f);
    if (settings.spawnBox != glm::vec3(0.0f)) {
        for (int a = 0; a < 3; ++a) local[a] = (random01() * 2.0f - 1.0f) * settings.spawnBox[a];
    }
    // World particles take the emitter's transform once, at birth, and ignore its later moves; the
    // other spaces follow their transform when drawn.
    if (settings.space == SimulationSpace::World) {
        p.position = glm::vec3(transform * glm::vec4(local, 1.0f));
        p.velocity = glm::mat3(transform) * localDir * settings.speed;
    } else if (settings.space == SimulationSpace::Custom) {
        const glm::mat4 toSpace = glm::inverse(spaceTransform) * transform;
        p.position = glm::vec3(toSpace * glm::vec4(local, 1.0f));
        p.velocity = glm::mat3(toSpace) * localDir * settings.speed;
    } else {
        p.position = local;
        p.velocity = localDir * settings.speed;
    }
    particles_.push_back(p);
}

void ParticleEmitter::emit(int count) {
    // A burst may fill the whole maximum; the fraction given to simulate does not limit it.
    cap_ = std::max(settings.maxParticles, 0);
    particles_.reserve(std::size_t(cap_));
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleEmitter::simulate(float dt, float particleFraction) {
    if (dt <= 0.0f) return;
    // Limits spawning only. With a maximum of 100 and a fraction of 0.5, 80 live particles stay,
    // and new ones appear once fewer than 50 are left.
    cap_ = int(float(std::max(settings.maxParticles, 0)) * std::clamp(particleFraction, 0.0f, 1.0f));
    if (particles_.capacity() < std::size_t(std::max(settings.maxParticles, 0)))
        particles_.reserve(std::size_t(settings.maxParticles));

    // Gravity acts in world space; in local space it is taken into the emitter's frame.
    glm::vec3 g(0.0f, -9.81f * settings.gravityModifier, 0.0f);
    // The inverse cancels the emitter's rotation and scale, so particles still fall straight down
    // in the world when it is tilted.
    if (settings.space == SimulationSpace::Local) g = glm::inverse(glm::mat3(transform)) * g;
    if (settings.space == SimulationSpace::Custom) g = glm::inverse(glm::mat3(spaceTransform)) * g;

    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        // Start size 0.5 and end scale 2 give 0.75 at half the lifetime.
        p.size = settings.startSize * (1.0f + (settings.endSizeScale - 1.0f) * std::min(p.age / p.lifetime, 1.0f));
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    float rate = settings.rate;
    if (settings.rateBetweenConstants) rate = settings.rateMin + (settings.rate - settings.rateMin) * random01();
    if (settings.emitting && rate > 0.0f) {
        // Carries the fraction over between steps: rate 10 and dt 0.25 add 2.5, so two spawn and
        // 0.5 remains. It drains even when the cap blocks spawning, so no backlog bursts out
        // later.
        accumulator_ += dt * rate;
        while (accumulator_ >= 1.0f) {
            accumulator_ -= 1.0f;
            spawnOne();
        }
    } else {
        accumulator_ = 0.0f;
    }
}

void ParticleEmitter::appendQuads(MeshData& into, glm::vec3 right, glm::vec3 up) const {
    const bool local = settings.space != SimulationSpace::World;
    const glm::mat4& space = settings.space == SimulationSpace::Custom ? spaceTransform : transform;
    for (const auto& p : particles_) {
        const glm::vec3 c = local ? glm::vec3(space * glm::vec4(p.position, 1.0f)) : p.position;
        const float h = p.size * 0.5f;
        glm::vec4 colour = settings.colour;
        colour.a *= 1.0f - std::min(p.age / p.lifetime, 1.0f);
        const auto base = std::uint32_t(into.positions.size());
        // The camera axes must be perpendicular unit vectors, as the projection below needs a unit
        // n.
        const glm::vec3 n = glm::cross(up, right);
        glm::vec3 r = right * h, u = up * h;
        if (settings.stretch > 0.0f) {
            // A streak along the velocity as seen on screen, as thin as the particle.
            const glm::vec3 v = local ? glm::mat3(space) * p.velocity : p.velocity;
            const glm::vec3 across = v - n * glm::dot(v, n);
            const float len = glm::length(across);
            if (len > 1e-4f) {
                // The streak's full length is on-screen speed times stretch, plus the particle
                // size. Speed 8, stretch 0.05 and size 0.02 give 0.42. Very slow particles keep
                // the plain square, which avoids dividing by a tiny length.
                u = across * (0.5f * settings.stretch) + across / len * h;
                r = glm::normalize(glm::cross(n, across)) * h;
            }
        }
        into.positions.insert(into.positions.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
        into.normals.insert(into.normals.end(), {n, n, n, n});
        into.uvs.insert(into.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        into.colours.insert(into.colours.end(), {colour, colour, colour, colour});
        into.indices.insert(into.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace engine
