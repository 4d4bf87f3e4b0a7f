#include <string>

#include "game/WholeGame.h"
#include "controls/ControlModeController.h"
#include "controls/HUDControllers.h"
#include "gameplay/FrameLimitSetting.h"
#include "gameplay/GameController.h"
#include "platform/core/Quality.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "toolkit/VXBuildConfig.h"

using namespace engine;

namespace {

constexpr const char* kRoot = "/HUDS/Huds/";

std::string at(const std::string& path) { return kRoot + path; }

struct MobileTarget {
    VXPlatformTarget saved = VXBuildConfig::BUILD_PLATFORM;
    MobileTarget() { VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Android_GooglePlay; }
    ~MobileTarget() {
        VXBuildConfig::BUILD_PLATFORM = saved;
        ControlModeController::controlMode = ControlModeController::JOYSTICK;
        HUDControllers::sensibilityJoystick = 35.0f;
        HUDControllers::sensibilityAccelerometer = 0.0f;
    }
};

struct Screens {
    WholeGame& g;
    bool shown(const char* panel) {
        GameObject* o = g.engine().world().find(at(panel));
        return o && o->activeInHierarchy();
    }
    // Presses a control, lets a frame pass and says which screens are up.
    std::string pressAndLook(const std::string& path) {
        EXPECT_TRUE(g.press(at(path))) << path;
        g.game->stepFrame();
        std::string up;
        for (const char* p : {"MenuDefault", "GameHUD", "MenuPause", "MenuOptions", "MenuControllers", "MenuQuality",
                              "MenuTimeAndWeather", "Fade"})
            if (shown(p)) up += std::string(up.empty() ? "" : " ") + p;
        return up;
    }
};

std::string textAt(WholeGame& g, const std::string& path) {
    GameObject* o = g.engine().world().find(at(path));
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text() : std::string("(none)");
}

}  // namespace

// The phone build, where the control mode matters: every settings screen is reached from the
// garage and from the pause panel through its buttons, and each screen's controls take effect.
TEST(SettingsE2E, EveryPanelFromTheGarageAndThePauseAndItsControlsWork) {
    MobileTarget mobile;
    WholeGame g("settings");
    // Tilt picked during the last drive: a fresh garage starts in steering-wheel mode again.
    ControlModeController::controlMode = ControlModeController::ACCELEROMETER;
    ASSERT_TRUE(g.game->start());
    g.seconds(2.5f);
    Screens s{g};
    Prefs& prefs = g.engine().prefs();
    EXPECT_EQ(ControlModeController::controlMode, ControlModeController::JOYSTICK) << "a scene load is in steering-wheel mode";
    EXPECT_EQ(prefs.getInt("CONTROL_MODE", -1), 1);

    // Garage: options and each panel behind it, and back.
    struct Step { const char* press; const char* screens; };
    const Step garage[] = {
        {"MenuDefault/Options", "MenuOptions Fade"},
        {"MenuOptions/Rows/Controls/Button", "MenuControllers Fade"},
        {"MenuControllers/ButtonBack", "MenuOptions Fade"},
        {"MenuOptions/Rows/Quality/Button", "MenuQuality Fade"},
        {"MenuQuality/ButtonBack", "MenuOptions Fade"},
        {"MenuOptions/Rows/TimeAndWeather/Button", "MenuTimeAndWeather Fade"},
        {"MenuTimeAndWeather/ButtonBack", "MenuOptions Fade"},
        {"MenuOptions/ButtonBack", "MenuDefault"},
    };
    for (const Step& step : garage) EXPECT_EQ(s.pressAndLook(step.press), step.screens) << step.press;

    // Control mode, sensitivity, quality and the frame limit, from the garage.
    s.pressAndLook("MenuDefault/Options");
    s.pressAndLook("MenuOptions/Rows/Controls/Button");
    s.pressAndLook("MenuControllers/ButtonAccelerometer");
    EXPECT_EQ(ControlModeController::controlMode, ControlModeController::ACCELEROMETER);
    EXPECT_EQ(prefs.getInt("CONTROL_MODE", -1), 0);
    EXPECT_TRUE(s.shown("MenuControllers/ButtonAccelerometer/Selected"));
    EXPECT_FALSE(s.shown("MenuControllers/ButtonSteeringWheel/Selected"));
    s.pressAndLook("MenuControllers/SliderJoystick");  // a tap in the middle of the track
    auto* slider = g.engine().world().find(at("MenuControllers/SliderJoystick"))->getComponent<Slider>();
    const float picked = slider->value();
    EXPECT_NE(picked, 35.0f);
    EXPECT_EQ(textAt(g, "MenuControllers/SliderJoystickValue"), std::to_string(static_cast<int>(picked)) + " %");
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityJoystick, 35.0f) << "only Done takes the sliders";
    s.pressAndLook("MenuControllers/ButtonDone");
    EXPECT_FLOAT_EQ(HUDControllers::sensibilityJoystick, picked);
    EXPECT_FLOAT_EQ(prefs.getFloat("Joystick"), picked * 3.0f);
    s.pressAndLook("MenuControllers/ButtonBack");
    s.pressAndLook("MenuOptions/Rows/Quality/Button");
    for (const char* level : {"Fastest", "Fantastic", "Good"}) {
        s.pressAndLook(std::string("MenuQuality/Levels/") + level);
        EXPECT_EQ(Quality::names()[static_cast<std::size_t>(g.engine().quality().level())], level);
        EXPECT_EQ(textAt(g, "MenuQuality/Current"), std::string("NOW: ") + level);
    }
    s.pressAndLook("MenuQuality/ButtonBack");
    EXPECT_EQ(textAt(g, "MenuOptions/Rows/FrameLimit/Button/Text"), "30 FPS") << "the phone build's rate";
    s.pressAndLook("MenuOptions/Rows/FrameLimit/Button");
    EXPECT_EQ(prefs.getInt(gameplay::frame_limit::kKey, -1), 60);
    EXPECT_EQ(textAt(g, "MenuOptions/Rows/FrameLimit/Button/Text"), "60 FPS");
    s.pressAndLook("MenuOptions/ButtonBack");

    // Driving starts in steering-wheel mode whatever was picked in the garage.
    ASSERT_TRUE(g.press(WholeGame::truckPath("montsubishitow")));
    g.seconds(2.5f);
    ASSERT_TRUE(g.press(WholeGame::kPlay));
    for (int i = 0; i < 300 && !GameController::inGame; ++i) g.game->stepFrame();
    ASSERT_TRUE(GameController::inGame);
    g.seconds(0.5f);
    EXPECT_EQ(ControlModeController::controlMode, ControlModeController::JOYSTICK);
    EXPECT_TRUE(s.shown("GameHUD/SteeringControls"));

    // Pause: options and its panels, back to the pause panel with the game still paused, resume.
    const Step pause[] = {
        {"GameHUD/PauseButton", "GameHUD MenuPause Fade"},
        {"MenuPause/Options", "GameHUD MenuOptions Fade"},
        {"MenuOptions/Rows/Controls/Button", "GameHUD MenuControllers Fade"},
        {"MenuControllers/ButtonAccelerometer", "GameHUD MenuControllers Fade"},
        {"MenuControllers/ButtonBack", "GameHUD MenuOptions Fade"},
        {"MenuOptions/Rows/Quality/Button", "GameHUD MenuQuality Fade"},
        {"MenuQuality/ButtonBack", "GameHUD MenuOptions Fade"},
        {"MenuOptions/Rows/TimeAndWeather/Button", "GameHUD MenuTimeAndWeather Fade"},
        {"MenuTimeAndWeather/ButtonBack", "GameHUD MenuOptions Fade"},
        {"MenuOptions/ButtonBack", "GameHUD MenuPause Fade"},
    };
    for (const Step& step : pause) {
        EXPECT_EQ(s.pressAndLook(step.press), step.screens) << step.press;
        EXPECT_EQ(g.engine().time().timeScale, 0.0f) << "paused under " << step.press;
    }
    EXPECT_EQ(ControlModeController::controlMode, ControlModeController::ACCELEROMETER) << "tilt picked while paused";
    EXPECT_FALSE(s.shown("GameHUD/SteeringControls"));
    EXPECT_EQ(s.pressAndLook("MenuPause/Resume"), "GameHUD");
    EXPECT_EQ(g.engine().time().timeScale, 1.0f);
    EXPECT_EQ(Log::errorCount(), 0u);
}
