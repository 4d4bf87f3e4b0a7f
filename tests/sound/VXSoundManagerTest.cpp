/*
 * Checks the sound manager's rules frame by frame on the null output, without listening to the
 * mix. Each test builds its own sound scene, sets or drives the manager into a state, and reads
 * its gear, engine speed, volumes and playing sources. Inputs are passed again before every frame,
 * as in the game, while horn, starter, damage and jingle requests are single calls. The last test
 * listens for the notifications sent to the exhaust instead.
 */
#include <gtest/gtest.h>

#include "SoundSceneFixture.h"
#include "sound/ExhaustEvents.h"
#include "truck/VXHudButtons.h"

namespace {

int playingCount(const std::vector<VXSoundManager::Source>& sources) {
    int n = 0;
    for (const auto& s : sources) n += s->isPlaying() ? 1 : 0;
    return n;
}

// One drive: the state to start from, the inputs held for a number of frames, and the state
// expected at the end.
struct EngineCase {
    const char* name;
    int startGear;
    float startRpm;
    float throttle;
    float brake;
    int frames;
    int wantGear;
    float wantRpm;  // after the frames
    bool wantGearSound;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it must stay in the same namespace as the struct.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

class EngineModel : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineModel, ShiftsAndStepsAsTheTruckDrives) {
    const EngineCase& c = GetParam();
    SoundScene scene;
    VXSoundManager& m = *scene.manager;
    m.gearAtual = c.startGear;
    m.engineRPM = c.startRpm;
    // Writing the gear directly skips the gear change that would set this rate, so it is set to
    // match: 24 in first gear, 12 in second, 3 in eighth.
    m.rateUpByGear = m.gearRateUp / static_cast<float>(c.startGear);
    scene.drive(c.frames, c.throttle, c.brake);
    EXPECT_EQ(m.gearAtual, c.wantGear);
    EXPECT_NEAR(m.engineRPM, c.wantRpm, 0.5f);
    // The gear sound is expected only in the cases whose gear changes.
    EXPECT_EQ(playingCount(m.gear) > 0, c.wantGearSound);
}

// The template: idle 700, max 2400, shifts at 1800 / 1200, rates 24 up, 10 idle, 20 down, 8 gears.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineModel,
    ::testing::Values(
        // 1776 + 24 = 1800 is not past the shift point; one more frame is.
        EngineCase{"RisesOneStepAFrame", 1, 1776.0f, 1.0f, 0.0f, 1, 1, 1800.0f, false},
        EngineCase{"UpshiftDropsToTheLowerPoint", 1, 1790.0f, 1.0f, 0.0f, 1, 2, 1200.0f, true},
        // In gear 2 the rise halves: 12 a frame.
        EngineCase{"RiseHalvesInSecondGear", 2, 1200.0f, 1.0f, 0.0f, 10, 2, 1320.0f, false},
        EngineCase{"CoastingFallsByTheIdleRate", 3, 1500.0f, 0.0f, 0.0f, 10, 3, 1400.0f, false},
        EngineCase{"CoastingDownshiftJumpsToTheUpperPoint", 3, 1155.0f, 0.0f, 0.0f, 1, 2, 1800.0f, true},
        EngineCase{"BrakingDownshiftJumpsTo85PercentOfMax", 3, 1155.0f, 0.0f, 1.0f, 1, 2, 2040.0f, true},
        EngineCase{"LastGearStopsAtMax", 8, 2390.0f, 1.0f, 0.0f, 20, 8, 2400.0f, false},
        EngineCase{"FirstGearNeverFallsBelowIdle", 1, 720.0f, 0.0f, 0.0f, 10, 1, 700.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VXSoundManager, StepsScaleWithTheFrameTime) {
    // One second at 30 frames revs and fades as far as one second at 60.
    float rpm[2], idleVolume[2];
    for (int i = 0; i < 2; ++i) {
        SoundScene scene;
        VXSoundManager& m = *scene.manager;
        m.engineRPM = 700.0f;
        const int fps = i == 0 ? 60 : 30;
        // Half a second of full throttle, then half a second of coasting. The speed peaks at 700 +
        // 720 = 1420, below the shift point, so no gear change disturbs the comparison.
        for (int f = 0; f < fps / 2; ++f) {
            m.setThrottle(1.0f, 0.0f, 0.0f);
            // Steps by an explicit frame time, because the fixture's drive is fixed to 60 frames a
            // second.
            scene.engine.step(1.0 / fps);
        }
        for (int f = 0; f < fps / 2; ++f) {
            m.setThrottle(0.0f, 0.0f, 0.0f);
            scene.engine.step(1.0 / fps);
        }
        rpm[i] = m.engineRPM;
        // At 60 frames the first idle frame sets 0.4 and 29 more add 0.01 each, giving 0.69. At 30
        // frames, 14 more add 0.02 each, giving 0.68.
        idleVolume[i] = m.engineExt[0]->volume();
    }
    EXPECT_NEAR(rpm[0], 700.0f + 30 * 24.0f - 30 * 10.0f, 1.0f) << "60 frames a second runs as written";
    EXPECT_NEAR(rpm[1], rpm[0], 1.0f);
    // The first idle frame jumps to 0.4 whatever its length, so the fades may differ by one step.
    EXPECT_NEAR(idleVolume[1], idleVolume[0], 0.0101f);
    EXPECT_GT(idleVolume[1], 0.6f) << "a fade not scaled by the frame time would reach only 0.54";
}

TEST(VXSoundManager, LoopsCrossFadeBetweenIdleAndDriving) {
    SoundScene scene;
    VXSoundManager& m = *scene.manager;
    scene.drive(120, 1.0f);  // driving loop in front, the idle pair faded out
    EXPECT_EQ(m.indiceEngine, 1);
    EXPECT_FLOAT_EQ(m.engineExt[1]->volume(), 1.0f);
    EXPECT_FLOAT_EQ(m.engineExt[0]->volume(), 0.0f);
    // Puts the truck at a low speed in first gear, so that one frame without throttle is enough to
    // bring the idle loop to the front.
    m.gearAtual = 1;
    m.engineRPM = 900.0f;
    scene.drive(1, 0.0f);
    EXPECT_EQ(m.indiceEngine, 0);
    EXPECT_FLOAT_EQ(m.engineExt[0]->volume(), 0.4f) << "the idle loop comes in at 0.4 at once";
    EXPECT_NEAR(m.engineExt[1]->volume(), 0.99f, 1e-4f) << "the driving loop fades by 0.01 a frame";
    EXPECT_FLOAT_EQ(m.engineInt[0]->volume(), 0.0f) << "the interior loop in front is silent";
    for (const auto* s : {&m.engineExt[0], &m.engineExt[1], &m.engineInt[0], &m.engineInt[1]})
        EXPECT_TRUE((*s)->isPlaying()) << "the loops never stop while driving";
    const float pitch = m.engineExt[0]->pitch();
    m.setTruckOnGrass(true);
    scene.drive(1, 0.0f);
    // Two changes add up: 0.1 for the grass, and the 10 by which the engine speed fell in this
    // frame, which is 0.4 x 10 / 2400 = 0.0017 of pitch.
    EXPECT_NEAR(m.engineExt[0]->pitch(), pitch - 0.1f - 0.4f * 10.0f / 2400.0f, 1e-4f) << "grass lowers the pitch";
}

TEST(VXSoundManager, EventSoundsFollowTheirInputs) {
    SoundScene scene;
    VXSoundManager& m = *scene.manager;
    scene.drive(2, -1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(m.reverse->isPlaying()) << "the beeper sounds in reverse";
    EXPECT_EQ(m.gearAtual, 1);
    scene.drive(2, 1.0f);
    EXPECT_FALSE(m.reverse->isPlaying()) << "and only in reverse";

    scene.drive(2, 0.0f, 1.0f);
    EXPECT_TRUE(m.isBraking);
    EXPECT_EQ(playingCount(m.brake), 1);
    // Repeats the check over many frames with the brake held, since a single frame would say
    // little about which sources can be chosen.
    for (int i = 0; i < 200; ++i) {
        scene.drive(1, 0.0f, 1.0f);
        EXPECT_FALSE(m.brake.back()->isPlaying()) << "the last brake source is never chosen";
    }
    scene.drive(1, 0.5f, 1.0f);
    EXPECT_EQ(playingCount(m.brake), 0) << "throttle ends the brake hiss";

    // The brake is still pressed in the next frame, so only this flag can clear the braking state.
    GameController::inGame = false;
    scene.drive(1, 0.0f, 1.0f);
    EXPECT_FALSE(m.isBraking) << "the brake counts only while driving";
}

TEST(VXSoundManager, HornStarterAndTicksObeyTheirRequests) {
    SoundScene scene;
    VXSoundManager& m = *scene.manager;
    // Horn and starter act within the call, so no frame is stepped before their sources are
    // checked.
    m.playHorn(true);
    EXPECT_TRUE(m.horn->isPlaying());
    m.playHorn(false);
    EXPECT_FALSE(m.horn->isPlaying());
    // The HUD's engine button reaches the manager through its hook.
    auto* engineButton = scene.engine.world().createObject("HUD")->addComponent<VXHudStartEngine>();
    engineButton->buttonPressed(true);
    EXPECT_TRUE(m.startEngine->isPlaying());
    engineButton->buttonPressed(false);
    EXPECT_FALSE(m.startEngine->isPlaying());
    m.playBlinkOn(0.8f);
    m.playBlinkOn(0.3f);
    EXPECT_FLOAT_EQ(m.blinkOnPitchHTB, 0.8f) << "a second tick while the first plays keeps the first setting";
    // The stored setting reaches the source's volume in the frame step, so one frame must run
    // first.
    scene.drive(1, 0.0f);
    EXPECT_FLOAT_EQ(m.blinkOn->volume(), 0.8f) << "the tick's setting is its volume";

    // No frame runs between the two calls. The second takes the next source, so it does not cut
    // off the first.
    m.playDamageSound();
    m.playDamageSound();
    EXPECT_EQ(m.indiceDamage, 2);
    EXPECT_EQ(playingCount(m.damage), 2) << "impacts play the damage sources in turn";

    m.playEndMission();
    EXPECT_TRUE(m.endMission->isPlaying());
    // Full throttle is held after the jingle starts, so the loops must stay stopped even though
    // the truck is being driven.
    scene.drive(2, 1.0f);
    for (const auto* s : {&m.engineExt[0], &m.engineExt[1], &m.engineInt[0], &m.engineInt[1]})
        EXPECT_FALSE((*s)->isPlaying()) << "the jingle stops the engine loops";
}

TEST(VXSoundManager, TellsTheExhaustAboutFirstGearAndUpshifts) {
    SoundScene scene;
    std::vector<float> throttles;
    std::vector<int> gears;
    scene.engine.notifications().subscribe<sound::ExhaustThrottle>([&](const auto& e) { throttles.push_back(e.throttle); });
    scene.engine.notifications().subscribe<sound::ExhaustGearChanged>([&](const auto& e) { gears.push_back(e.gear); });
    // At 24 a frame first gear passes 1800 in frame 46, and at 12 a frame second gear does so 51
    // frames later, in frame 97. Third gear rises by 8 a frame and would need 76 more, so 120
    // frames hold exactly two upshifts.
    scene.drive(120, 0.75f);
    ASSERT_FALSE(throttles.empty());
    EXPECT_FLOAT_EQ(throttles.front(), 0.75f);
    EXPECT_EQ(gears, (std::vector<int>{2, 3}));
}

}  // namespace
