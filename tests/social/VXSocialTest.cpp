/*
 * Checks how VXSocial signs in, remembers and resends scores, and passes the player's name and
 * picture on to the displays that listen to it. A fake service stands behind it, so a test decides
 * what the service answers and sees which calls arrive. Time is stepped by hand past the sign-in
 * delay and the search timers. Tests that depend on the platform set BUILD_PLATFORM before they
 * first ask for social().
 */
#include <memory>

#include "../toolkit/ToolkitFixture.h"
#include "platform/core/GameObject.h"
#include "platform/net/services/GamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "toolkit/GameCenterManager.h"
#include "toolkit/VXRecGamePlayButton.h"
#include "toolkit/VXSocial.h"
#include "toolkit/VXSocialButton.h"

using namespace engine;

namespace {

// A games service the test controls.
struct FakeService : GamesService {
    bool signedIn = false;
    bool signInSucceeds = true;
    int signIns = 0;
    std::string name;
    Image picture;
    // Every score that arrives is noted, even while signed out, so an empty list proves that
    // VXSocial held the score back itself.
    std::vector<std::int64_t> reported;
    bool isSignedIn() const override { return signedIn; }
    void signIn(Done done) override {
        ++signIns;
        // Set before the callback runs, so code that asks isSignedIn from inside it gets the new
        // answer.
        signedIn = signInSucceeds;
        if (done) done(signInSucceeds);
    }
    std::string displayName() const override { return name; }
    const Image& profilePicture() const override { return picture; }
    void reportScore(std::int64_t score, const std::string&, Done done) override {
        reported.push_back(score);
        if (done) done(true);
    }
};

struct SocialFixture : ToolkitFixture {
    FakeService* service = nullptr;
    SocialFixture() {
        auto s = std::make_unique<FakeService>();
        // The raw pointer is taken before ownership moves to VXSocial, so the test can still steer
        // the fake afterwards.
        service = s.get();
        VXSocial::setGamesService(std::move(s));
        // A LAST_SCORE_SENT left by another test would otherwise be sent again at sign-in.
        engine.prefs().deleteAll();
    }
    ~SocialFixture() override { VXSocial::setGamesService(nullptr); }
    VXSocial* social() { return VXTools::Social(); }
};

// One pixel of another colour is enough to make the picture count as a real one.
Image twoColours() {
    Image img(4, 4, {10, 10, 10, 255});
    img.setPixel(3, 2, {200, 0, 0, 255});
    return img;
}

}  // namespace

// Three seconds is well past the 1.5 s sign-in delay, so a sign-in would have shown. An inactive
// target gives the default name and neither sends nor remembers a score.
TEST_F(SocialFixture, InactiveTargetDoesNothing) {
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Apple_MacOSX;
    ASSERT_NE(social(), nullptr);
    engine.stepSeconds(3.0);
    EXPECT_EQ(service->signIns, 0);
    EXPECT_EQ(social()->TryGetUserName(), "User");
    EXPECT_EQ(social()->GetLeaderBoardID(), "");
    social()->ReportScore(99);
    EXPECT_TRUE(service->reported.empty());
    EXPECT_FALSE(engine.prefs().hasKey("LAST_SCORE_SENT"));
}

TEST_F(SocialFixture, SignInResendsTheLastScoreAndFindsNameAndPicture) {
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Android_GooglePlay;
    // Made offline: remembered only.
    social()->ReportScore(1234);
    EXPECT_TRUE(service->reported.empty());
    EXPECT_EQ(engine.prefs().getString("LAST_SCORE_SENT"), "1234");
    std::vector<std::string> names;
    social()->onUpdatedSocialInformation.addListener([&](const VXSocial::Picture&, const std::string& n) { names.push_back(n); });
    service->name = "  Ana  ";
    service->picture = Image(8, 8, {50, 60, 70, 255});  // flat: the service's placeholder
    engine.stepSeconds(1.4);
    EXPECT_EQ(service->signIns, 0) << "sign-in waits 1.5 s";
    engine.stepSeconds(0.2);
    EXPECT_EQ(service->signIns, 1);
    // The score reported before sign-in arrives now, read back from the saved text.
    EXPECT_EQ(service->reported, std::vector<std::int64_t>{1234});
    // Now 3.6 s in: sign-in came at 1.5 s and the name is looked up 2 s later, at 3.5 s. The
    // spaces around the name are trimmed.
    engine.stepSeconds(2.0);
    EXPECT_EQ(social()->userName, "Ana");
    EXPECT_TRUE(social()->userIsLoggedIn);
    EXPECT_TRUE(social()->userAvatar.image.empty()) << "a flat picture is not taken";
    service->picture = twoColours();
    engine.stepSeconds(15.0);
    EXPECT_EQ(social()->userAvatar.image.rgba, service->picture.rgba) << "the 15 s timer tried again";
    const std::size_t told = names.size();
    // Long enough for two more 15 s rounds, so a timer still running would have told the listener
    // again.
    engine.stepSeconds(31.0);
    EXPECT_EQ(names.size(), told) << "both timers stopped once found";
}

TEST_F(SocialFixture, BadLastScoreIsNotResentAndHighScoreReadsTheCache) {
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Apple_iOS;
    // Starts with digits but is not a whole number, so it must be dropped and not sent as 12.
    engine.prefs().setString("LAST_SCORE_SENT", "12km");
    // With nothing cached the score is 0 and the rank is the kNoRank marker.
    VXSocialUserScore none = social()->GetUserHighScore();
    EXPECT_EQ(none.score_number, 0);
    EXPECT_EQ(none.score_formatted, "0");
    EXPECT_EQ(none.rank, VXSocialUserScore::kNoRank);
    engine.stepSeconds(2.0);
    EXPECT_EQ(service->signIns, 1);
    EXPECT_TRUE(service->reported.empty());
    engine.prefs().setInt("VXSOCIAL_SCORE_RANK", 3);
    // Nine billion does not fit in 32 bits, which is why the value is stored as text while the
    // rank is an int.
    engine.prefs().setString("VXSOCIAL_SCORE_VALUE", "9000000000");
    engine.prefs().setString("VXSOCIAL_SCORE_FORMATTEDVALUE", "9,000,000,000");
    const VXSocialUserScore s = social()->GetUserHighScore();
    EXPECT_EQ(s.score_number, 9000000000LL);
    EXPECT_EQ(s.rank, 3);
    EXPECT_EQ(s.score_formatted, "9,000,000,000");
}

TEST_F(SocialFixture, DisplaysFollowTheProfile) {
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Android_GooglePlay;
    ASSERT_NE(social(), nullptr);
    GameObject* panel = engine.world().createObject("Panel");
    GameObject* nameObj = engine.world().createObject("Name", &panel->transform());
    GameObject* scoreObj = engine.world().createObject("Score", &panel->transform());
    auto* nameText = nameObj->addComponent<Text>();
    auto* scoreText = scoreObj->addComponent<Text>();
    auto* button = panel->addComponent<VXSocialButton>();
    button->userName = nameText;
    button->userScore = scoreText;
    GameObject* menu = engine.world().createObject("GameCenter");
    auto* menuName = engine.world().createObject("PlayerName", &menu->transform())->addComponent<Text>();
    auto* center = menu->addComponent<GameCenterManager>();
    center->PlayerName = menuName;
    // Lets the displays start and show their defaults: the button the service's name, the panel
    // the name User.
    engine.stepFrames(2);
    EXPECT_EQ(nameText->text(), "Google Play Games") << "before the name is known";
    EXPECT_EQ(scoreText->text(), "");
    EXPECT_EQ(menuName->text(), "User");
    // An empty name: the button shows it as it comes, the menu panel ignores it.
    social()->NotifyUsernameAndAvatar({}, "");
    EXPECT_EQ(nameText->text(), "");
    EXPECT_EQ(menuName->text(), "User");
    nameText->setText("x");
    // Cached before the profile is found, because the button reads rank and formatted score when
    // it is told of it. They become "Score: 1,540 #7".
    engine.prefs().setInt("VXSOCIAL_SCORE_RANK", 7);
    engine.prefs().setString("VXSOCIAL_SCORE_FORMATTEDVALUE", "1,540");
    service->name = "Ana";
    engine.stepSeconds(4.0);  // sign-in at 1.5 s, name 2 s later
    EXPECT_EQ(nameText->text(), "Ana");
    EXPECT_EQ(menuName->text(), "Ana");
    EXPECT_EQ(scoreText->text(), "Score: 1,540 #7");
    panel->destroy();
    menu->destroy();
    // The step lets the destruction take effect before the listeners are counted.
    engine.stepFrames(1);
    EXPECT_EQ(social()->onUpdatedSocialInformation.listenerCount(), 0u) << "displays unsubscribe when destroyed";
    // On a desktop build the menu's panel hides itself.
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Linux_Desktop;
    GameObject* desktop = engine.world().createObject("GameCenter2");
    desktop->addComponent<GameCenterManager>();
    engine.stepFrames(2);
    EXPECT_FALSE(desktop->activeSelf());
}

// The two styles are opposites: hiding deactivates the object but leaves the button interactable,
// while disabling keeps it visible but not clickable. In both the component switches itself off
// and leaves no listener behind.
TEST_F(SocialFixture, RecordButtonHidesOrGreysOut) {
    struct Case {
        VXRecGamePlayButton::ButtonStyle style;
        bool active, interactable;
    };
    for (const Case c : {Case{VXRecGamePlayButton::ButtonStyle::HIDE_BUTTON, false, true},
                         Case{VXRecGamePlayButton::ButtonStyle::DISABLE_BUTTON, true, false}}) {
        GameObject* o = engine.world().createObject("Rec");
        // Inactive while it is put together, so the style is already set when activation lets the
        // component act on it.
        o->setActive(false);
        auto* b = o->addComponent<Button>();
        auto* rec = o->addComponent<VXRecGamePlayButton>();
        rec->ifRecodingNotSupported = c.style;
        o->setActive(true);
        EXPECT_EQ(o->activeSelf(), c.active);
        EXPECT_EQ(b->interactable(), c.interactable);
        EXPECT_FALSE(rec->enabled());
        EXPECT_EQ(social()->onUpdatedSocialInformation.listenerCount(), 0u);
        o->destroy();
        engine.stepFrames(1);
    }
}
