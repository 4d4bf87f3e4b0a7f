/*
 * Loads the garage scene once per build target and checks whether the player panel can be found
 * and which default texts it carries. The target is set before the load, and the base fixture puts
 * the earlier one back when the test ends.
 */
#include "toolkit/ToolkitFixture.h"

#include "platform/ui/Text.h"

using namespace engine;

// The garage's player panel: shown with its defaults on the mobile target, hidden on the desktop.
TEST_F(ToolkitFixture, PlayerPanelInTheGarageForTheMobileTargetOnly) {
    struct Case { VXPlatformTarget target; bool shown; };
    for (const Case c : {Case{VXPlatformTarget::Android_GooglePlay, true}, Case{VXPlatformTarget::Linux_Desktop, false}}) {
        VXBuildConfig::BUILD_PLATFORM = c.target;
        engine.scenes().loadSceneNow(content::kGameScene);
        engine.stepFrames(2);
        GameObject* panel = engine.world().find("/HUDS/Huds/MenuDefault/PlayerPanel");
        EXPECT_EQ(panel != nullptr, c.shown) << platformTargetName(c.target);
        // With the panel absent, the lookups below would return null and be dereferenced, so the
        // desktop row ends here.
        if (!panel) continue;
        auto* name = engine.world().find("/HUDS/Huds/MenuDefault/PlayerPanel/PlayerName")->getComponent<Text>();
        EXPECT_EQ(name->text(), "User");
        auto* userName = engine.world().find("/HUDS/Huds/MenuDefault/PlayerPanel/SocialButton/UserName")->getComponent<Text>();
        EXPECT_EQ(userName->text(), "Google Play Games") << "the service's name before sign-in";
        EXPECT_EQ(engine.world().find("/HUDS/Huds/MenuDefault/PlayerPanel/RecordButton"), nullptr)
            << "recording is unavailable: its button hides";
    }
}
