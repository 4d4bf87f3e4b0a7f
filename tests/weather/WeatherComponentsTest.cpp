/*
 * Runs the weather and time menu, the sky clock, road wetness, tunnel rain, a mirror camera and a
 * truck's fake shadow in a small engine scene with a null renderer. WeatherScene builds the
 * objects afresh for each test and wires the panel to the component that applies settings and to
 * the time keeper. Choices flow from the panel or the stored preferences into the sky components,
 * whose public fields the tests read back. Rain kind, device clock and build platform are
 * class-wide state, so they have to be set again between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "platform/sky/DeviceClock.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyTimeKeeper.h"
#include "platform/sky/SkyWeather.h"
#include "platform/ui/Text.h"
#include "weather/ControlShadersDryWet.h"
#include "weather/HUDWeatherChange.h"
#include "weather/HUDWeaterTime.h"
#include "weather/ReflectionAngle.h"
#include "weather/TunelRain.h"

using namespace engine;

namespace {

struct WeatherScene : ::testing::Test {
    Engine engine;
    PhysicsSystem physics{engine};
    RenderSystem render{engine, std::make_unique<NullRenderer>()};
    Sky* sky = nullptr;
    SkyWeather* manager = nullptr;
    SkyTimeKeeper* keeper = nullptr;
    HUDWeatherChange* applier = nullptr;
    HUDWeaterTime* screen = nullptr;
    Text* texts[6] = {};

    WeatherScene() {
        Log::setPrintLevel(LogLevel::Off);
        Log::clear();
        engine.world().createScene("Weather", 0);
        SkyWeather::rain = RainKind::None;
        DeviceClock::setFixed({2026, 3, 31, 18, 5, 0});
        GameObject* s = engine.world().createObject("Sky");
        manager = s->addComponent<SkyWeather>();
        sky = s->addComponent<Sky>();
        keeper = s->addComponent<SkyTimeKeeper>();
        applier = engine.world().createObject("Managers")->addComponent<HUDWeatherChange>();
        applier->sky = sky;
        applier->weatherManager = manager;
        GameObject* panel = engine.world().createObject("MenuTimeAndWeather");
        // The panel stays inactive while its component is added and its references are filled in,
        // so open() activates it with everything wired.
        panel->setActive(false);
        screen = panel->addComponent<HUDWeaterTime>();
        for (Text*& t : texts) t = engine.world().createObject("Label", &panel->transform())->addComponent<Text>();
        screen->textHour = texts[0];
        screen->textMinute = texts[1];
        screen->textAmPm = texts[2];
        screen->textMonth = texts[3];
        screen->textDay = texts[4];
        screen->textYear = texts[5];
        screen->weatherChange = applier;
        screen->timeChange = keeper;
    }
    ~WeatherScene() override {
        SkyWeather::rain = RainKind::None;
        DeviceClock::setFixed({});
    }
    void open() { screen->gameObject().setActive(true); }
};

TEST_F(WeatherScene, OpeningShowsTheDeviceClockAndApplyingGivesTheSkyHour) {
    struct Case {
        LocalDateTime device;
        const char *hour, *minute, *amPm;
        float skyHour;
    };
    // PM adds 12 to the shown hour: 6:05 PM becomes 6 + 12 + 5 / 60 = 18.083. AM adds nothing, so
    // the 12:30 row stays at 12.5 and midnight at 0.
    const Case cases[] = {
        {{2026, 3, 31, 18, 5, 0}, "6", "5", "PM", 18.0f + 5.0f / 60.0f},
        {{2026, 3, 31, 12, 30, 0}, "12", "30", "AM", 12.5f},
        {{2026, 3, 31, 0, 0, 0}, "0", "0", "AM", 0.0f},
    };
    for (const Case& c : cases) {
        DeviceClock::setFixed(c.device);
        // From the second row on the panel is already active, and activating it again would be no
        // change; it has to go off first to take over the new device time.
        screen->gameObject().setActive(false);
        open();
        EXPECT_EQ(texts[0]->text(), c.hour);
        EXPECT_EQ(texts[1]->text(), c.minute);
        EXPECT_EQ(texts[2]->text(), c.amPm);
        EXPECT_TRUE(keeper->useDeviceTime && keeper->useDeviceDate && keeper->useTimeCurve);
        screen->onResume();
        EXPECT_NEAR(sky->cycle.hour, c.skyHour, 1e-4f) << c.hour << ":" << c.minute;
        EXPECT_FALSE(keeper->useDeviceTime);
        EXPECT_EQ(sky->cycle.month, 3);
    }
}

TEST_F(WeatherScene, StepsWrapAndKeepTheDayInItsMonth) {
    open();  // 31 March 2026
    // A month step also clamps the day: 31 March plus one month becomes 30 April, not 1 May.
    screen->changeMonth(1);
    EXPECT_EQ(texts[3]->text(), "APRIL");
    EXPECT_EQ(texts[4]->text(), "30");
    screen->year = 1990;
    screen->changeYear(-1);
    EXPECT_EQ(screen->year, 2026) << "below 1990 jumps to the device's year";
    screen->changeYear(1);
    EXPECT_EQ(screen->year, 2027);
    screen->hour = 12;
    screen->changeHour(1);
    EXPECT_EQ(screen->hour, 1);
    screen->changeHour(-1);
    EXPECT_EQ(screen->hour, 12);
    screen->minute = 59;
    screen->changeMinute(1);
    EXPECT_EQ(texts[1]->text(), "00");
    screen->amPm = 1;
    screen->changeAMPM(1);
    EXPECT_EQ(texts[2]->text(), "PM");
    screen->changeAMPM(-1);
    EXPECT_EQ(texts[2]->text(), "AM");
}

TEST_F(WeatherScene, WeatherKindsSetCloudsAtmosphereAndRain) {
    struct Case {
        int kind;
        CloudCover clouds;
        Atmosphere atmosphere;
        RainKind rain;
    };
    // The order of the rows matters, because they share one applier and kind 7 inherits from kind
    // 6; a row put between them would change what the last must expect.
    const Case cases[] = {
        {0, CloudCover::None, Atmosphere::Clear, RainKind::None},
        {3, CloudCover::Overcast, Atmosphere::Storm, RainKind::Heavy},
        {4, CloudCover::Broken, Atmosphere::Fog, RainKind::Medium},
        {5, CloudCover::Scattered, Atmosphere::Fog, RainKind::Light},
        {6, CloudCover::Scattered, Atmosphere::Fog, RainKind::None},
        // Kind 7 (nothing chosen): a clear atmosphere, clouds and rain as the kind before left them.
        {7, CloudCover::Scattered, Atmosphere::Clear, RainKind::None},
    };
    for (const Case& c : cases) {
        engine.prefs().setInt("WEATHER_WEATHER", c.kind);
        applier->updateWeather();
        EXPECT_EQ(manager->clouds, c.clouds) << c.kind;
        EXPECT_EQ(manager->atmosphere, c.atmosphere) << c.kind;
        EXPECT_EQ(SkyWeather::rain, c.rain) << c.kind;
        EXPECT_EQ(applier->weather, c.kind);
    }
    // The flags stand for kinds 0 to 6. With flags 2 and 3 both set the lower wins, and with none
    // set the result is 7, one past the last flag.
    screen->setWeather(false, false, true, true, false, false, false);
    EXPECT_EQ(screen->weather, 2);
    screen->setWeather(false, false, false, false, false, false, false);
    EXPECT_EQ(screen->weather, 7);
}

TEST_F(WeatherScene, EmptySettingsGiveNoonAndOutOfRangeValuesAreReported) {
    applier->updateWeather();
    EXPECT_EQ(applier->monthHasToBe, 1);
    EXPECT_EQ(applier->dayHasToBe, 0);
    EXPECT_EQ(applier->yearHasToBe, 0);
    // With no half-day stored, 12 is added to the hour: an empty hour gives 0 + 12 = 12 here, and
    // the 40 stored below gives 52.
    EXPECT_FLOAT_EQ(applier->hourHasToBe, 12.0f);
    EXPECT_EQ(Log::errorCount(), 0);
    engine.stepFrames(1);
    EXPECT_NEAR(sky->sunElevationDeg(), 46.0f, 2.0f) << "no year chosen: noon of the device's 31 March";
    engine.prefs().setInt("WEATHER_HOUR", 40);
    applier->updateWeather();
    EXPECT_EQ(Log::errorCount(), 1);
    engine.stepFrames(2);  // the sky copes with hour 52
    EXPECT_TRUE(std::isfinite(sky->sunElevationDeg()));
}

TEST_F(WeatherScene, TimeRunsADayInTwentyFourGameMinutesAndStopsInTheGarage) {
    sky->cycle = {8.0f, 21, 6, 2026};
    // 60 real seconds are one game hour, so 8:00 becomes 9:00; a whole day then takes 24 * 60 =
    // 1440 seconds.
    engine.stepSeconds(60.0);
    EXPECT_NEAR(sky->cycle.hour, 9.0f, 0.02f);
    SkyTimeKeeper::setTimeProgression(false);
    // Had time gone on, 10 seconds would add 10 / 60 = 0.167 hours, well outside the tolerance of
    // 0.02.
    engine.stepSeconds(10.0);
    EXPECT_NEAR(sky->cycle.hour, 9.0f, 0.02f);
    sky->cycle.hour = 23.0f;
    SkyTimeKeeper::setTimeProgression(true);
    keeper->useTimeCurve = true;  // nights pass twice as fast
    engine.stepSeconds(60.0);
    // At double speed 60 seconds give two hours: 23 + 2 = 25 wraps to 1:00, and the day must go
    // from 21 to 22 with it.
    EXPECT_NEAR(sky->cycle.hour, 1.0f, 0.05f);
    EXPECT_EQ(sky->cycle.day, 22);
    EXPECT_TRUE(sky->isNight());
}

TEST_F(WeatherScene, RoadWetnessFollowsTheRainEveryHalfSecond) {
    Material wet(ShaderKind::Lit, ControlShadersDryWet::kWetShader), other(ShaderKind::Lit, "Plain");
    const MaterialHandle wetHandle = render.world().createMaterial(wet), otherHandle = render.world().createMaterial(other);
    for (MaterialHandle h : {wetHandle, otherHandle}) {
        GameObject* road = engine.world().createObject("Road");
        road->addComponent<MeshRenderer>()->sharedMaterial = h;
        road->addComponent<ControlShadersDryWet>();
    }
    struct Case {
        RainKind rain;
        float wetness;
    };
    const Case cases[] = {{RainKind::Heavy, 0.5f}, {RainKind::Light, 0.3f}, {RainKind::Medium, 0.3f}, {RainKind::None, 0.0f}};
    engine.stepFrames(1);
    for (const Case& c : cases) {
        SkyWeather::rain = c.rain;
        // Slightly more than the half-second interval, so at least one check falls between the
        // change of rain and the assertion.
        engine.stepSeconds(0.55);
        EXPECT_FLOAT_EQ(render.world().material(wetHandle)->getFloat("_WetDry"), c.wetness) << int(c.rain);
        EXPECT_FLOAT_EQ(render.world().material(otherHandle)->getFloat("_WetDry"), 0.0f) << "another shader stays dry";
    }
}

TEST_F(WeatherScene, RainStopsUnderATunnelRoofAndKeepsItsStateOverAGap) {
    GameObject* holder = engine.world().createObject("Rain");
    GameObject* effect = engine.world().createObject("RainEffect", &holder->transform());
    // The component sits on the parent and switches the child, so turning the effect off does not
    // stop the updates that must turn it on again.
    holder->addComponent<TunelRain>()->rain = effect;
    GameObject* roof = engine.world().createObject("Roof");
    roof->setTag("Tunel");
    // One unit thick around y = 6, the roof has its underside at 5.5, above the holder at the
    // origin. It reaches from -5 to 5 in x, so nothing is over or under x = 100.
    roof->transform().setPosition({0, 6, 0});
    roof->addComponent<BoxCollider>()->size = {10, 1, 10};
    struct Case {
        vec3 at;
        bool active;
        const char* what;
    };
    const Case cases[] = {{{0, 0, 0}, false, "under the roof"}, {{100, 0, 0}, false, "over a gap: unchanged"}};
    for (const Case& c : cases) {
        holder->transform().setPosition(c.at);
        engine.stepFrames(2);
        EXPECT_EQ(effect->activeSelf(), c.active) << c.what;
    }
    GameObject* ground = engine.world().createObject("Ground");
    ground->transform().setPosition({100, -1, 0});
    ground->addComponent<BoxCollider>()->size = {10, 1, 10};
    engine.stepFrames(2);
    EXPECT_TRUE(effect->activeSelf()) << "open sky again";
}

TEST_F(WeatherScene, MirrorCameraRendersOnlyCloseAndOnScreen) {
    GameObject* eye = engine.world().createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->addComponent<SceneCamera>();
    GameObject* mirror = engine.world().createObject("Mirror");
    mirror->transform().setRotation(math::lookRotation({0, 0, -1}));
    GameObject* camObject = engine.world().createObject("MirrorCamera", &mirror->transform());
    auto* cam = camObject->addComponent<SceneCamera>();
    auto* reflection = mirror->addComponent<ReflectionAngle>();
    reflection->mirrorCameraTransform = camObject;
    reflection->dummy = engine.world().createObject("Dummy", &mirror->transform());
    reflection->lookPosition = engine.world().createObject("LookPosition", &mirror->transform());
    struct Case {
        vec3 eyeAt, lookAlong;
        bool renders;
        const char* what;
    };
    // The distance limit is exclusive: 3.9 renders, exactly 4.0 does not. The third row is near
    // enough at 3.0 but looks away, so distance alone is not sufficient.
    const Case cases[] = {
        {{0, 0, -3.9f}, {0, 0, 1}, true, "3.9 m in front, on screen"},
        {{0, 0, -4.0f}, {0, 0, 1}, false, "4 m away"},
        {{0, 0, -3.0f}, {0, 0, -1}, false, "behind the camera"},
        {{0.5f, 0.3f, -2.0f}, {0, 0, 1}, true, "close again"},
    };
    for (const Case& c : cases) {
        eye->transform().setPosition(c.eyeAt);
        eye->transform().setRotation(math::lookRotation(c.lookAlong));
        engine.stepFrames(2);
        EXPECT_EQ(cam->enabled(), c.renders) << c.what;
    }
    // Looking from (0.5, 0.3, -2) the reflection points to the far side of the mirror's axis.
    const vec3 look = camObject->transform().forward();
    // The line from the eye to the mirror at the origin is (-0.5, -0.3, 2). Reflection at a
    // surface facing along z flips the z part, giving (-0.5, -0.3, -2): x is opposite to the eye's
    // and z points back out of the mirror. The last row must stay at (0.5, 0.3, -2) for this.
    EXPECT_LT(look.x * 0.5f, 0.0f);
    EXPECT_LT(look.z, 0.0f);
}

}  // namespace

#include "toolkit/VXBuildConfig.h"
#include "weather/LightsShadowController.h"

namespace {

TEST_F(WeatherScene, FakeShadowCancelsTheTiltAndHidesWhereRealShadowsDraw) {
    // The build platform is class-wide, so it is saved here and put back in the last statement.
    // The checks in between are EXPECTs, which do not return; a failing ASSERT would leave the
    // function before the restore.
    const VXPlatformTarget saved = VXBuildConfig::BUILD_PLATFORM;
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Linux_Desktop;
    GameObject* truck = engine.world().createObject("Truck");
    GameObject* shadow = engine.world().createObject("FakeShadow", &truck->transform());
    auto* follow = shadow->addComponent<LightsShadowController>();
    follow->currentTruck = truck;
    struct Tilt {
        float pitch, roll;
    };
    // The shadow is a child of the truck and inherits its tilt, so its local angles must be the
    // negatives: roll 10 needs local z -10. The truck's heading of 30 is not cancelled; local y
    // stays near 2.
    for (const Tilt t : {Tilt{0, 10}, Tilt{-6, 0}, Tilt{4, -8}}) {
        engine.quality().setLevel(2);
        follow->Setup();
        truck->transform().setRotation(math::fromEuler({t.pitch, 30.0f, t.roll}));
        engine.stepFrames(1);
        const vec3 local = math::toEuler(shadow->transform().localRotation());
        // Angles may come back in 0 to 360, so -10 can appear as 350; subtracting 360 makes it
        // comparable with the expected sign.
        const auto signedDeg = [](float a) { return a > 180.0f ? a - 360.0f : a; };
        EXPECT_NEAR(signedDeg(local.z), -t.roll, 0.05f) << t.pitch << " " << t.roll;
        EXPECT_NEAR(signedDeg(local.x), -t.pitch, 0.05f) << t.pitch << " " << t.roll;
        EXPECT_NEAR(local.y, 2.0f, 0.05f);
        EXPECT_TRUE(follow->enabled());
    }
    struct Level {
        int level;
        bool shown;
    };
    // On this desktop target levels 4 and 5 hide the shadow. Level 0 comes after them so that
    // Setup() must also restore what hiding changed, the enabled flag and the scale.
    for (const Level l : {Level{3, true}, Level{4, false}, Level{5, false}, Level{0, true}}) {
        engine.quality().setLevel(l.level);
        follow->Setup();
        EXPECT_EQ(follow->enabled(), l.shown) << l.level;
        EXPECT_EQ(shadow->transform().localScale().x, l.shown ? 1.0f : 0.0f) << l.level;
    }
    // The mobile target keeps its shadow whatever the level.
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Android_GooglePlay;
    engine.quality().setLevel(5);
    follow->Setup();
    EXPECT_TRUE(follow->enabled());
    VXBuildConfig::BUILD_PLATFORM = saved;
}

}  // namespace
