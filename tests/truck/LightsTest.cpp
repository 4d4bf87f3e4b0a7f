/*
 * Checks the lamps of a truck and its trailer, of a traffic car, and the HUD buttons that switch
 * them. Lamps are bare child objects whose scale tells whether they are lit, so no model or
 * drawing is needed. The tests talk to the truck's controller, which passes changes on to the
 * trailer; a switch acts at once and stepped frames, 60 to the second, carry the blinking on. The
 * sky's hour governs the headlights until the switch is used, and the tick hooks record the pitch
 * of each tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sky/Sky.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "shared/DrivingFlags.h"
#include "shared/TruckSoundHooks.h"
#include "truck/TrailerLightsController.h"
#include "truck/ToggleLights.h"
#include "truck/VehicleLightsController.h"

using namespace engine;

namespace {

const char* const kTruckLamps[] = {"[LIGHT_FRONT]", "[LIGHT_REAR]", "[LIGHT_BRAKE]", "[LIGHT_BLINK_RIGHT]",
                                   "[LIGHT_BLINK_LEFT]", "[LIGHT_EXTRA]"};

// The scale decides, not the active flag. A lamp that doesn't exist reads as dark.
bool lit(GameObject* owner, const char* tag) {
    Transform* t = owner->transform().find(tag);
    return t && t->localScale().x > 0.0f;
}

// A truck and a trailer carrying only their lamps, the sky, and the HUD's tick hooks counted.
struct Lights : ::testing::Test {
    Engine engine;
    GameObject* truck = nullptr;
    GameObject* trailer = nullptr;
    VehicleLightsController* lights = nullptr;
    Sky* sky = nullptr;
    std::vector<float> onTicks, offTicks;

    Lights() {
        Log::setPrintLevel(LogLevel::Off);
        engine.world().createScene("Lights", 0);
        shared::truck_sound::playBlinkOn = [this](float p) { onTicks.push_back(p); };
        shared::truck_sound::playBlinkOff = [this](float p) { offTicks.push_back(p); };
        shared::DrivingFlags::inGame = false;
    }
    // The hooks are global and capture this fixture, so they must be cleared before it goes. The
    // body runs before the members are destroyed, so the engine is torn down with no hook left to
    // call into the vectors. The inGame flag is global as well and is put back for the next test.
    ~Lights() override {
        shared::truck_sound::playBlinkOn = nullptr;
        shared::truck_sound::playBlinkOff = nullptr;
        shared::DrivingFlags::inGame = false;
    }
    GameObject* vehicle(const char* name, std::vector<const char*> tags, GameObject* parent = nullptr) {
        GameObject* o = engine.world().createObject(name, parent ? &parent->transform() : nullptr);
        // Lamps start at half scale, which reads as lit. A lamp found dark was therefore switched
        // off by a controller, and one that no controller touches stays lit.
        for (const char* tag : tags) engine.world().createObject(tag, &o->transform())->transform().setLocalScale(vec3(0.5f));
        return o;
    }
    // The trailer hangs under the truck and has its own controller before the truck's is added;
    // the frame at the end gives the truck's controller the chance to find it. Tests that use the
    // truck, trailer, lights or sky pointers must call this first. The default trailer has no
    // front or extra lamps.
    void build(std::vector<const char*> trailerLamps = {"[LIGHT_REAR]", "[LIGHT_BRAKE]", "[LIGHT_BLINK_RIGHT]", "[LIGHT_BLINK_LEFT]"}) {
        sky = engine.world().createObject("Sky")->addComponent<Sky>();
        sky->cycle = {12.0f, 21, 6, 2026};
        truck = vehicle("Truck", {std::begin(kTruckLamps), std::end(kTruckLamps)});
        trailer = vehicle("Trailer", trailerLamps, truck);
        trailer->addComponent<TrailerLightsController>();
        lights = truck->addComponent<VehicleLightsController>();
        engine.stepFrames(1);
    }
    // The refresh makes the sky work out day, dusk or night at once, so a test can ask for it
    // without stepping a frame.
    void setHour(float hour) {
        sky->cycle.hour = hour;
        sky->refresh();
    }
};

TEST_F(Lights, StartsWithOnlyTheExtraLightsOnAndTheTrailerDark) {
    build();
    for (const char* tag : kTruckLamps) EXPECT_EQ(lit(truck, tag), std::string(tag) == "[LIGHT_EXTRA]") << tag;
    for (const char* tag : {"[LIGHT_REAR]", "[LIGHT_BRAKE]", "[LIGHT_BLINK_RIGHT]", "[LIGHT_BLINK_LEFT]"})
        EXPECT_FALSE(lit(trailer, tag)) << tag;
    EXPECT_EQ(lights->trailerLightsController.get(), trailer->getComponent<TrailerLightsController>());
}

TEST_F(Lights, IndicatorsBlinkEveryHalfSecondInOppositePhaseOnTruckAndTrailer) {
    build();
    lights->ChangeRightLight(true);
    // The trailer lights at once; the truck stays dark for the first half second.
    EXPECT_FALSE(lit(truck, "[LIGHT_BLINK_RIGHT]"));
    EXPECT_TRUE(lit(trailer, "[LIGHT_BLINK_RIGHT]"));
    int changes = 0;
    bool last = false;
    // The truck's lamp changes at about 0.5, 1, 1.5 and 2 seconds: on, off, on, off, which gives
    // the four changes counted below.
    for (int frame = 0; frame < 120; ++frame) {  // two seconds at 60 frames a second
        engine.stepFrames(1);
        const bool now = lit(truck, "[LIGHT_BLINK_RIGHT]");
        EXPECT_NE(now, lit(trailer, "[LIGHT_BLINK_RIGHT]")) << "frame " << frame;
        if (now != last) ++changes;
        last = now;
        // Frame 28 ends after 29 steps and frame 30 after 31. The step that falls on the half
        // second itself is left out, so rounding of the frame time doesn't matter.
        if (frame == 28) {
            EXPECT_FALSE(now) << "lit before half a second";
        }
        if (frame == 30) {
            EXPECT_TRUE(now) << "dark after half a second";
        }
    }
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(lit(truck, "[LIGHT_BLINK_LEFT]"));
    lights->ChangeRightLight(false);
    EXPECT_FALSE(lights->isOn);
    EXPECT_FALSE(lit(truck, "[LIGHT_BLINK_RIGHT]"));
    EXPECT_FALSE(lit(trailer, "[LIGHT_BLINK_RIGHT]"));
    // Sixty frames span two blink periods, enough for a repetition that was still running to light
    // the lamp again.
    engine.stepFrames(60);
    EXPECT_FALSE(lit(truck, "[LIGHT_BLINK_RIGHT]")) << "the repetition ended";
}

TEST_F(Lights, HazardsBlinkBothSidesTogetherAndTheRightSwitchResetsTheSharedPhase) {
    build();
    // Unlike a single indicator, the hazards light truck and trailer at once and keep them in the
    // same phase.
    lights->ChangeEmergencyLights(true);
    for (const char* tag : {"[LIGHT_BLINK_RIGHT]", "[LIGHT_BLINK_LEFT]"}) {
        EXPECT_TRUE(lit(truck, tag)) << tag;
        EXPECT_TRUE(lit(trailer, tag)) << tag;
    }
    engine.stepFrames(12);  // 0.2 s
    EXPECT_FALSE(lit(truck, "[LIGHT_BLINK_LEFT]"));
    EXPECT_FALSE(lit(trailer, "[LIGHT_BLINK_RIGHT]"));
    engine.stepFrames(12);
    EXPECT_TRUE(lights->isOn);
    lights->ChangeRightLight(false);
    EXPECT_FALSE(lights->isOn) << "stopping any one resets the shared phase";
    EXPECT_TRUE(lights->hazardBlinking()) << "the hazards keep running";
    // The hazards were lit at frame 24. Had the phase been kept, the step at frame 36 would turn
    // them dark; after the reset it lights them again.
    engine.stepFrames(12);
    EXPECT_TRUE(lit(truck, "[LIGHT_BLINK_LEFT]"));
    lights->ChangeEmergencyLights(false);
    for (const char* tag : {"[LIGHT_BLINK_RIGHT]", "[LIGHT_BLINK_LEFT]"}) {
        EXPECT_FALSE(lit(truck, tag)) << tag;
        EXPECT_FALSE(lit(trailer, tag)) << tag;
    }
}

TEST_F(Lights, BrakeAndReversingLightsReachTheTrailer) {
    build();
    // Only the truck's controller is called, so a change on the trailer's lamps shows that it was
    // passed on.
    lights->ChangeBrakeLights(true);
    EXPECT_TRUE(lit(truck, "[LIGHT_BRAKE]"));
    EXPECT_TRUE(lit(trailer, "[LIGHT_BRAKE]"));
    lights->ChangeRearLights(true);
    EXPECT_TRUE(lit(trailer, "[LIGHT_REAR]"));
    lights->ChangeBrakeLights(false);
    lights->ChangeRearLights(false);
    EXPECT_FALSE(lit(trailer, "[LIGHT_BRAKE]"));
    EXPECT_FALSE(lit(trailer, "[LIGHT_REAR]"));
}

TEST_F(Lights, ATrailerWithoutTheRightIndicatorHasNoLights) {
    // Without the right indicator the trailer is left out altogether, even for the lamps it has.
    // They keep the half scale they were built with and so read as lit.
    build({"[LIGHT_BRAKE]", "[LIGHT_BLINK_LEFT]"});
    for (const char* tag : {"[LIGHT_BRAKE]", "[LIGHT_BLINK_LEFT]"})
        EXPECT_TRUE(lit(trailer, tag)) << tag << " left as the template had it";
    lights->ChangeBrakeLights(true);
    lights->ChangeLeftLight(true);
    lights->ChangeEmergencyLights(true);
    engine.stepFrames(30);
    // An untouched lamp and one switched on look the same here. Switching off is what tells them
    // apart, since it would darken a lamp that was under control.
    lights->ChangeBrakeLights(false);
    lights->ChangeLeftLight(false);
    EXPECT_TRUE(lit(trailer, "[LIGHT_BRAKE]")) << "nothing on this trailer is switched";
    EXPECT_TRUE(lit(truck, "[LIGHT_EXTRA]"));
}

TEST_F(Lights, HeadlightsFollowNightAndDayNotTwilightUntilTheSwitchIsUsed) {
    build();
    engine.stepFrames(4 * 60);  // past the first delay of at most 3 s
    EXPECT_FALSE(lit(truck, "[LIGHT_FRONT]"));
    setHour(1.0f);
    // One frame over a second is enough for the repeated check of the sky to take effect.
    engine.stepFrames(61);
    EXPECT_TRUE(lit(truck, "[LIGHT_FRONT]")) << "night";
    // Twilight on the longest day: neither day nor night leaves them as they were.
    float dusk = 0;
    // The hour of dusk is searched in steps of 0.02 hours instead of being written down. The
    // variable keeps the last hour that was set, which is the one where the loop stopped, and the
    // assertion below catches a search that reached 23 without finding it.
    for (float h = 18.0f; h < 23.0f && !sky->isDusk(); h += 0.02f) setHour(dusk = h);
    ASSERT_TRUE(sky->isDusk());
    engine.stepFrames(61);
    EXPECT_TRUE(lit(truck, "[LIGHT_FRONT]")) << "dusk at " << dusk;
    setHour(12.0f);
    engine.stepFrames(61);
    EXPECT_FALSE(lit(truck, "[LIGHT_FRONT]")) << "day";
    setHour(dusk);
    // The automatic lights are still running here. They leave the lamps alone at dusk, so a change
    // made by hand lasts; by day they would turn the lamps off again.
    lights->ChangeFrontLights(true);
    engine.stepFrames(61);
    EXPECT_TRUE(lit(truck, "[LIGHT_FRONT]"));

    // The automatic lights are stopped before the lamps go off and night falls. Three seconds of
    // night would otherwise light them again, as happened above.
    lights->StopAutomaticLights();
    lights->ChangeFrontLights(false);
    setHour(1.0f);
    engine.stepFrames(3 * 60);
    EXPECT_FALSE(lit(truck, "[LIGHT_FRONT]")) << "the switch has the last word";
}

TEST_F(Lights, ATrafficCarLooksForNoTrailerAndFollowsTheNight) {
    sky = engine.world().createObject("Sky")->addComponent<Sky>();
    sky->cycle = {1.0f, 21, 6, 2026};
    GameObject* car = vehicle("Vehicle0", {"[LIGHT_FRONT]", "[LIGHT_BRAKE]", "[LIGHT_REAR]"});
    // This trailer has the right indicator and a controller, so it would do for a truck. That it
    // isn't picked up is down to the traffic flag, not to a missing lamp.
    GameObject* stray = vehicle("Trailer", {"[LIGHT_BLINK_RIGHT]"}, car);
    stray->addComponent<TrailerLightsController>();
    auto* carLights = car->addComponent<VehicleLightsController>();
    // The flag is set before the first frame is stepped, ahead of the search for a trailer.
    carLights->isTrafficCar = true;
    engine.stepFrames(4 * 60 + 1);
    EXPECT_EQ(carLights->trailerLightsController.get(), nullptr);
    EXPECT_TRUE(lit(car, "[LIGHT_FRONT]"));
}

// Each HUD button: its handler, its pitch and the period of its icon.
struct ButtonCase {
    const char* name;
    // A pointer to member lets one loop run the three handlers.
    void (ToggleLights::*change)();
    float pitch;
    // Frames between two blink steps: 30 are half a second for the indicators, 12 are 0.2 seconds
    // for the hazards.
    int framesPerStep;
    const char* truckLamp;
};

TEST_F(Lights, IndicatorButtonsBlinkTheirIconAndTickAtEachStep) {
    const ButtonCase cases[] = {
        {"right", &ToggleLights::ChangeRightLight, 0.9f, 30, "[LIGHT_BLINK_RIGHT]"},
        {"left", &ToggleLights::ChangeLeftLight, 0.7f, 30, "[LIGHT_BLINK_LEFT]"},
        {"hazard", &ToggleLights::ChangeEmergencyLights, 1.0f, 12, "[LIGHT_BLINK_LEFT]"},
    };
    build();
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The three buttons write to the same tick lists, so the counts start from zero for each.
        onTicks.clear();
        offTicks.clear();
        GameObject* button = engine.world().createObject(std::string("Button") + c.name);
        auto* toggle = button->addComponent<Toggle>();
        toggle->setIsOnWithoutNotify(false);
        auto* hud = button->addComponent<ToggleLights>();
        GameObject* icon = engine.world().createObject("Icon", &button->transform());
        hud->checkmarkLight = icon;
        engine.stepFrames(1);
        EXPECT_EQ(hud->vehicleLightsController.get(), lights);
        // The handler takes no argument, so the toggle has to hold its new state before the
        // handler is called. No listener is attached here, which is why the test makes that call
        // itself.
        toggle->setIsOn(true);
        (hud->*c.change)();
        EXPECT_TRUE(icon->activeSelf()) << "the icon lights at once";
        ASSERT_EQ(onTicks.size(), 1u);
        EXPECT_FLOAT_EQ(onTicks[0], c.pitch);
        engine.stepFrames(c.framesPerStep);
        EXPECT_FALSE(icon->activeSelf());
        EXPECT_EQ(offTicks.size(), 1u);
        // This reaches step 5. On ticks fall at steps 0, 2 and 4, off ticks at 1, 3 and 5, hence
        // three of each.
        engine.stepFrames(4 * c.framesPerStep);
        EXPECT_EQ(onTicks.size(), 3u);
        EXPECT_EQ(offTicks.size(), 3u);
        toggle->setIsOn(false);
        (hud->*c.change)();
        EXPECT_FALSE(icon->activeSelf());
        EXPECT_FALSE(lit(truck, c.truckLamp));
        engine.stepFrames(2 * c.framesPerStep);
        EXPECT_EQ(onTicks.size(), 3u) << "no ticks once off";
    }
}

TEST_F(Lights, TheLightSwitchOverridesTheTimeOfDay) {
    build();
    GameObject* button = engine.world().createObject("Headlights");
    auto* toggle = button->addComponent<Toggle>();
    toggle->setIsOnWithoutNotify(false);
    auto* hud = button->addComponent<ToggleLights>();
    Ref<ToggleLights> ref = hud;
    // Here the toggle's own event calls the handler, so setIsOn alone is enough. The listener
    // holds a reference and looks it up at each call, doing nothing if the component is gone.
    toggle->onValueChanged().addListener([ref](bool) { if (ToggleLights* l = ref.get()) l->ChangeLight(); });
    engine.stepFrames(1);
    toggle->setIsOn(true);
    EXPECT_TRUE(lit(truck, "[LIGHT_FRONT]"));
    EXPECT_FALSE(lights->automaticLights());
    // Five seconds at noon outlast the first delay of at most 3, so automatic lights that were
    // still running would have turned the lamps off.
    engine.stepFrames(5 * 60);
    EXPECT_TRUE(lit(truck, "[LIGHT_FRONT]")) << "broad day, yet the switch holds";
}

}  // namespace
