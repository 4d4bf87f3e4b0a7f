/*
 * Runs the particle shorthands one after another on a single component and reads the results back
 * from its settings. State builds up from call to call, so a check sees its own call on top of the
 * earlier ones. A copy taken before the first call shows that the cone angle and the end size
 * scale come through unchanged.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LineDrawer.h"
#include "toolkit/VXParticleSystemExtension.h"

using namespace engine;
namespace fx = VXParticleSystemExtension;

TEST(VXParticleSystemExtension, EachShorthandSetsItsOwnSettingAndNothingElse) {
    Engine engine;
    engine.world().createScene("Particles", 0);
    auto* p = engine.world().createObject("Smoke")->addComponent<ParticleSystem>();
    // Set by hand so that the checks after SetEmissionRate can tell whether it also overwrote
    // them.
    p->settings.rateMin = 3.0f;
    p->settings.rateBetweenConstants = true;
    const ParticleSettings before = p->settings;

    fx::SetEmissionRate(*p, 42.0f);
    EXPECT_FLOAT_EQ(fx::GetEmissionRate(*p), 42.0f);
    EXPECT_FLOAT_EQ(p->settings.rateMin, 3.0f) << "the lower constant stays";
    EXPECT_TRUE(p->settings.rateBetweenConstants) << "the curve mode stays";
    fx::EnableEmission(*p, false);
    EXPECT_FALSE(p->settings.emitting);
    fx::SetStartSize(*p, 1.2f);
    EXPECT_FLOAT_EQ(p->settings.startSize, 1.2f);
    // Writes the same startSize field as the call before it, so 0.8 has to replace 1.2.
    fx::SetEmissionSize(*p, 0.8f);
    EXPECT_FLOAT_EQ(p->settings.startSize, 0.8f);
    fx::SetStartSpeed(*p, 7.0f);
    EXPECT_FLOAT_EQ(p->settings.speed, 7.0f) << "the start speed is applied";
    fx::SetEmissionColor(*p, {0, 0, 0, 0.07f});
    EXPECT_EQ(p->settings.colour, glm::vec4(0, 0, 0, 0.07f));
    fx::SetStartLifetime(*p, 0.6f);
    EXPECT_FLOAT_EQ(p->settings.lifetime, 0.6f);
    fx::SetMaxParticles(*p, -5);
    EXPECT_EQ(p->settings.maxParticles, 0) << "no negative count";
    fx::SetSimulationSpace(*p, SimulationSpace::Custom);
    EXPECT_EQ(p->settings.space, SimulationSpace::Custom);
    fx::SetGravityModifier(*p, 0.5f);
    EXPECT_FLOAT_EQ(p->settings.gravityModifier, 0.5f);
    EXPECT_FLOAT_EQ(p->settings.coneDegrees, before.coneDegrees);
    EXPECT_FLOAT_EQ(p->settings.endSizeScale, before.endSizeScale);
}
