/*
 * Builds small scenes in a headless engine to check the child search, the blinking reset label and
 * the bitmap font with its character pool and dictionary. The engine belongs to the fixture, so
 * each test starts with a new world, while the log is reached through static calls and is cleared
 * in the fixture's constructor. The font tests share one helper that makes a six-character font.
 */
#include <gtest/gtest.h>

#include "gameplay/HUDTruckReload.h"
#include "gameplay/MenuController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "toolkit/FontType.h"
#include "toolkit/UIBitmapFont.h"
#include "toolkit/UIBitmapFontController.h"

using namespace engine;

struct GarageComponents : ::testing::Test {
    Engine engine;
    GarageComponents() {
        Log::setPrintLevel(LogLevel::Off);
        Log::clear();
        engine.world().createScene("Garage", 0);
    }
    GameObject* object(const char* name, GameObject* parent = nullptr) {
        return engine.world().createObject(name, parent ? &parent->transform() : nullptr);
    }
};

TEST_F(GarageComponents, SearchForChildVisitsActiveObjectsParentsFirst) {
    GameObject* root = object("CoM");
    GameObject* a = object("A", root);
    GameObject* hidden = object("Hidden", a);
    object("Deep", hidden);
    GameObject* b = object("B", root);
    GameObject* second = object("Twin", a);
    object("Twin", b);
    // Deep is active itself, but its parent is not, so neither can be found: an inactive object
    // closes off its whole branch.
    hidden->setActive(false);
    EXPECT_EQ(MenuController::searchForChild(&root->transform(), "CoM"), &root->transform());
    EXPECT_EQ(MenuController::searchForChild(&root->transform(), "Hidden"), nullptr);
    EXPECT_EQ(MenuController::searchForChild(&root->transform(), "Deep"), nullptr);
    // Both Twins lie two levels down; the one under A wins because A was added before B.
    EXPECT_EQ(MenuController::searchForChild(&root->transform(), "Twin"), &second->transform());
}

TEST_F(GarageComponents, TruckResetLabelBlinksFullyOnlyOnce) {
    GameObject* label = object("Label");
    label->setActive(false);
    auto* reload = object("Reload")->addComponent<HUDTruckReload>();
    reload->texto = label;
    reload->startBlink();
    // 240 steps are enough for the first run to end by itself, leaving ctd at 5 and the label
    // hidden.
    for (int i = 0; i < 60 * 4; ++i) engine.stepHeadless();
    EXPECT_FALSE(reload->blink);
    EXPECT_EQ(reload->ctd, 5);
    EXPECT_FALSE(label->activeSelf());
    // A second reset: shown until the next flip, which ends it.
    reload->startBlink();
    EXPECT_TRUE(label->activeSelf());
    for (int i = 0; i < 40; ++i) engine.stepHeadless();
    EXPECT_FALSE(reload->blink);
    EXPECT_FALSE(label->activeSelf());
}

// A font of the digits and '%' with square pictures; no renderer needed.
static FontType digitsFont() {
    FontType f;
    f.fontName = "Digits";
    // Each picture is named by its character code in decimal, so '%' becomes "37" and 'A' becomes
    // "65".
    for (int code : {int('%'), int('0'), int('1'), int('2'), int('A'), int('B')}) {
        Sprite s;
        s.textureSize = {64, 64};
        s.rect = UIRect{{0, 0}, {8, 10}};
        s.pivot = {4, 5};
        f.fontCharacters.push_back({std::to_string(code), s});
    }
    return f;
}

TEST_F(GarageComponents, BitmapFontPoolsCharactersAndSplitsRows) {
    auto* controller = object("UIBitmapFontController")->addComponent<UIBitmapFontController>();
    controller->fonts.push_back(digitsFont());
    // The test never hands the controller to the text component, yet setText raises the
    // controller's count of created characters.
    auto* text = object("Percent")->addComponent<UIBitmapFont>();
    text->setText(std::string("12%"));
    EXPECT_EQ(controller->created, 3);
    text->setText(std::string("100%"));
    EXPECT_EQ(controller->created, 4);  // three reused from the pool, one new
    // Each row is a child of the text object and each character a child of its row, so "100%"
    // gives one row of four.
    ASSERT_EQ(text->transform().childCount(), 1);
    EXPECT_EQ(text->transform().child(0)->childCount(), 4);

    text->setText(std::string("A\nB"));
    EXPECT_EQ(text->transform().childCount(), 2);
    text->setText(std::string("\nA\n"));
    // The empty lines before and after A get no row, so three lines yield one child.
    EXPECT_EQ(text->transform().childCount(), 1);
    // Same text: nothing rebuilt; absent text: stored, drawing kept, next change stored only.
    Transform* row = text->transform().child(0);
    text->setText(std::string("\nA\n"));
    EXPECT_EQ(text->transform().child(0), row);
    text->setText(std::nullopt);
    EXPECT_EQ(text->transform().child(0), row);
    text->setText(std::string("B"));
    EXPECT_EQ(text->transform().child(0), row);
    // The earlier change to "B" only replaced the absent text; this one finds a stored text again
    // and is drawn, giving two characters.
    text->setText(std::string("AB"));
    engine.stepHeadless();
    EXPECT_EQ(text->transform().child(0)->childCount(), 2);

    EXPECT_EQ(controller->GetSprite(u'Z', 0, vec4(1)), nullptr);
    // 'A' is in the font, so it is the index 3, with a single font registered, that leads to null.
    EXPECT_EQ(controller->GetSprite(u'A', 3, vec4(1)), nullptr);
}

TEST_F(GarageComponents, BitmapFontDataFaults) {
    FontType f = digitsFont();
    EXPECT_TRUE(f.CreateDictionary());
    EXPECT_EQ(f.dict.size(), 6u);
    // A second "37" makes the dictionary fail as a duplicate.
    f.fontCharacters.push_back(f.fontCharacters.front());
    EXPECT_FALSE(f.CreateDictionary());
    // Renaming the copy removes the duplicate, so this failure comes from a name that is not a
    // number.
    f.fontCharacters.back().name = "sixty";
    EXPECT_FALSE(f.CreateDictionary());
}
