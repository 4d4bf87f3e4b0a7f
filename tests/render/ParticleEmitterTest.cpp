#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ParticleEmitter.h"

using namespace engine;

namespace {

ParticleEmitter run(std::uint32_t seed, ParticleSettings s, int steps, float dt = 1.0f / 60.0f) {
    ParticleEmitter e(seed);
    e.settings = s;
    for (int i = 0; i < steps; ++i) e.simulate(dt);
    return e;
}

}  // namespace

TEST(ParticleEmitter, SameSeedAndStepsGiveTheSameParticles) {
    ParticleSettings s;
    s.rate = 40;
    s.speed = 3;
    s.coneDegrees = 30;
    const auto a = run(42, s, 90), b = run(42, s, 90), c = run(43, s, 90);
    ASSERT_EQ(a.liveCount(), b.liveCount());
    ASSERT_GT(a.liveCount(), 0u);
    bool differs = false;
    for (std::size_t i = 0; i < a.liveCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        differs |= a.particles()[i].position != c.particles()[i].position;
    }
    EXPECT_TRUE(differs) << "another seed should scatter differently";
}

TEST(ParticleEmitter, RateLifetimeCapAndEmissionSwitch) {
    ParticleSettings s;
    s.rate = 10;
    s.lifetime = 100;
    s.maxParticles = 1000;
    EXPECT_EQ(run(1, s, 60).liveCount(), 10u);  // 1 s at 10 per second
    s.maxParticles = 4;
    EXPECT_EQ(run(1, s, 60).liveCount(), 4u);
    s.maxParticles = 1000;
    s.lifetime = 0.5f;
    EXPECT_LE(run(1, s, 120).liveCount(), 6u);  // only the last half second lives
    s.emitting = false;
    EXPECT_EQ(run(1, s, 60).liveCount(), 0u);
    ParticleEmitter puff(1);
    puff.settings = s;
    puff.emit(7);  // bursts ignore the switch
    EXPECT_EQ(puff.liveCount(), 7u);
}

TEST(ParticleEmitter, GravityModifierPullsParticlesDown) {
    ParticleSettings s;
    s.rate = 0;
    s.speed = 0;
    s.lifetime = 10;
    s.gravityModifier = 1.0f;
    ParticleEmitter e(5);
    e.settings = s;
    e.emit(1);
    for (int i = 0; i < 60; ++i) e.simulate(1.0f / 60.0f);
    EXPECT_NEAR(e.particles()[0].velocity.y, -9.81f, 1e-3f);
    EXPECT_LT(e.particles()[0].position.y, -4.0f);
}

TEST(ParticleEmitter, LocalSpaceParticlesMoveWithTheEmitterWorldSpaceOnesStay) {
    for (const auto space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSettings s;
        s.rate = 0;
        s.speed = 0;
        s.space = space;
        ParticleEmitter e(3);
        e.settings = s;
        e.emit(1);
        e.transform = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
        MeshData quads;
        e.appendQuads(quads, {1, 0, 0}, {0, 1, 0});
        const glm::vec3 centre = (quads.positions[0] + quads.positions[2]) * 0.5f;
        EXPECT_NEAR(centre.x, space == SimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
    }
}

TEST(ParticleEmitter, ACustomSpaceCarriesItsParticlesAlong) {
    engine::ParticleEmitter e(3);
    e.settings.space = engine::SimulationSpace::Custom;
    e.settings.speed = 0.0f;
    e.settings.maxParticles = 4;
    e.spaceTransform = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
    e.emit(1);
    ASSERT_EQ(e.liveCount(), 1u);
    EXPECT_NEAR(e.particles()[0].position.x, -10.0f, 1e-4f) << "kept in the custom frame";
    e.spaceTransform = glm::translate(glm::mat4(1.0f), glm::vec3(25, 0, 0));
    engine::MeshData quads;
    e.appendQuads(quads, {1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(quads.positions.size(), 4u);
    const glm::vec3 centre = (quads.positions[0] + quads.positions[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 15.0f, 1e-4f) << "moved with the custom space";
}
