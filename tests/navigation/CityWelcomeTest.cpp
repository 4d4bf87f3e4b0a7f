/*
 * Plays the city greeting through a real Engine: a truck is set at some distance from a city
 * object, time is stepped, and the HUD label and the list of welcomed cities are read back. The
 * fixture builds the HUD and the truck for each test, and the tests add their own cities. The
 * rules for who is greeted sit in static fields, so they must be set before the engine steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ui/CityWelcomeBuilder.h"
#include "navigation/VXCityWelcome.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "shared/DrivingFlags.h"
#include "shared/UIBuild.h"

using namespace engine;

namespace {

// The welcomed list, the start city and the driving flag are static and outlive a test, so both
// constructor and destructor reset them. A name left in the list would upset the next test's size
// checks.
struct CityWelcome : ::testing::Test {
    Engine engine;
    Text* label = nullptr;
    GameObject* truck = nullptr;

    CityWelcome() {
        Log::setPrintLevel(LogLevel::Off);
        engine.world().createScene("Welcome", 0);
        GameObject* hud = shared::uibuild::canvas("HUDS");
        content::ui::buildCityWelcome(*hud);
        label = hud->getComponentInChildren<VXHudWelcome>(true)->texto.get();
        truck = engine.world().createObject("Truck");
        truck->addComponent<VehicleController>();
        VXCityWelcome::welcomed().clear();
        VXCityWelcome::naoExecutarPraPrimeiraCidade = false;
        VXCityWelcome::startCityName.clear();
        shared::DrivingFlags::inGame = true;
    }
    ~CityWelcome() override {
        shared::DrivingFlags::inGame = false;
        VXCityWelcome::welcomed().clear();
        VXCityWelcome::naoExecutarPraPrimeiraCidade = false;
        VXCityWelcome::startCityName.clear();
    }
    Ref<GameObject> city(const std::string& name, vec3 at) {
        GameObject* w = engine.world().createObject("Welcome");
        w->transform().setPosition(at);
        w->addComponent<VXCityWelcome>()->cityName = name;
        return Ref<GameObject>(w);
    }
    bool shown() const { return label->gameObject().activeInHierarchy(); }
};

struct Approach {
    const char* what;
    float metres;
    bool driving;
    const char* startCity;
    bool welcomed;
};

TEST_F(CityWelcome, GreetsOnlyNearAndOnlyWhileDrivingAndNeverTheStartCity) {
    // 223 and 224 m bracket the greeting range, with the city at the origin. GRAZ as start city
    // shows that the flag alone does not stop the VIENNA greeting; the name has to match.
    const Approach cases[] = {
        {"223 m away", 223.0f, true, "", true},
        {"224 m away", 224.0f, true, "", false},
        {"in the garage", 10.0f, false, "", false},
        {"the start city", 10.0f, true, "VIENNA", false},
        {"another start city", 10.0f, true, "GRAZ", true},
    };
    for (const Approach& c : cases) {
        SCOPED_TRACE(c.what);
        VXCityWelcome::welcomed().clear();
        VXCityWelcome::startCityName = c.startCity;
        VXCityWelcome::naoExecutarPraPrimeiraCidade = !std::string(c.startCity).empty();
        shared::DrivingFlags::inGame = c.driving;
        truck->transform().setPosition(vec3(c.metres, 0.0f, 0.0f));
        Ref<GameObject> welcome = city("VIENNA", vec3(0.0f));
        engine.stepSeconds(1.2);
        EXPECT_EQ(shown(), c.welcomed);
        EXPECT_EQ(VXCityWelcome::welcomed().size(), c.welcomed ? 1u : 0u);
        if (c.welcomed) {
            EXPECT_EQ(label->text(), "欢迎来到 VIENNA");
        }
        // True only for VIENNA as its own start city: that welcome object must remove itself. Out
        // of range or in the garage startCity is empty, so the object must still be there.
        const bool suppressed = c.driving && !std::string(c.startCity).empty() && !c.welcomed;
        EXPECT_EQ(welcome.get() == nullptr, suppressed);
        // A surviving welcome would still be in the scene when the next case moves the truck, and
        // the label is shared, so both are cleared first.
        if (GameObject* w = welcome.get()) w->destroy();
        label->gameObject().setActive(false);
        engine.stepFrames(1);
    }
}

TEST_F(CityWelcome, FadesInHoldsFadesOutThenGoes) {
    truck->transform().setPosition(vec3(50.0f, 0.0f, 0.0f));
    Ref<GameObject> welcome = city("GRAZ", vec3(0.0f));
    engine.stepSeconds(1.05);
    ASSERT_TRUE(shown());
    EXPECT_LT(label->colour().a, 0.1f);
    engine.stepFrames(101);
    EXPECT_FLOAT_EQ(label->colour().a, 1.0f);
    // 9.5 s stays inside the hold and the further 0.6 s passes its end, 10.1 s in all. Each fade
    // is given 101 frames to finish.
    engine.stepSeconds(9.5);
    EXPECT_FLOAT_EQ(label->colour().a, 1.0f);  // held for 10 s
    engine.stepSeconds(0.6);
    engine.stepFrames(101);
    EXPECT_FLOAT_EQ(label->colour().a, 0.0f);
    ASSERT_NE(welcome.get(), nullptr);
    engine.stepSeconds(3.1);
    EXPECT_EQ(welcome.get(), nullptr);
    EXPECT_FALSE(shown());
    // A second city reuses the one label.
    city("MILAN", vec3(0.0f));
    engine.stepSeconds(1.05);
    EXPECT_TRUE(shown());
    EXPECT_EQ(label->text(), "欢迎来到 MILAN");
    // Names stay listed, in greeting order, after their welcome object has gone.
    EXPECT_EQ(VXCityWelcome::welcomed(), (std::vector<std::string>{"GRAZ", "MILAN"}));
}

}  // namespace
