#include "content/Scenes.h"

#include "content/Content.h"
#include "content/ToolsTestScene.h"
#include "content/scenes/GameSceneBuilder.h"
#include "content/scenes/LoadingSceneBuilder.h"
#include "content/vehicles/VehicleContent.h"
#include "platform/core/Engine.h"
#include "toolkit/VXAndroidPermissions.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace content {

namespace {

void buildStartupScene(Scene&) {
    GameObject* flow = world().createObject("Permissions");
    auto* permissions = flow->addComponent<VXAndroidPermissions>();
    auto hiddenDialog = [&](const char* name) {
        GameObject* dialog = world().createObject(name, &flow->transform());
        dialog->setActive(false);
        return dialog;
    };
    permissions->askPermissionDialog = hiddenDialog("askPermissionDialog");
    permissions->openSettingsDialog = hiddenDialog("openSettingsDialog");
    permissions->warning = hiddenDialog("warning");
}

}  // namespace

void registerScenes(Engine& engine) {
    SceneManager& s = engine.scenes();
    s.registerScene({kStartupScene, 0, buildStartupScene, {}});
    s.registerScene({kLoadingScene, 1, buildLoadingScene, {}});
    s.registerScene({kGameScene, 2, buildGameScene, {}});
    s.registerScene({kToolsTestScene, 3, buildToolsTestScene, {}});
    registerVehicleTestScene(engine);
}

}  // namespace content
