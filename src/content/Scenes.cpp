/*
 * Builds the startup scene in code and registers the game's scenes under their names and build
 * indexes. The startup scene is a canvas with a permission component, two dialogs and a warning
 * line, which the component gets as pointers. Everything it points at begins hidden.
 */
#include "content/Scenes.h"

#include "content/Content.h"
#include "content/ToolsTestScene.h"
#include "shared/UIBuild.h"
#include "content/scenes/GameSceneBuilder.h"
#include "content/scenes/LoadingSceneBuilder.h"
#include "content/vehicles/VehicleContent.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "toolkit/VXAndroidPermissions.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace content {

namespace {

void buildStartupScene(Scene&) {
    GameObject* flow = shared::uibuild::canvas("Permissions");
    auto* permissions = flow->addComponent<VXAndroidPermissions>();
    Ref<VXAndroidPermissions> owner(permissions);
    // Makes one hidden dialog and returns its object for the component to keep. A null button
    // leaves a dialog with text only. The lambda borrows the locals by reference because it runs
    // only inside this function, while the click listener outlives it and so copies the Ref and
    // the member pointer.
    auto dialog = [&](const char* name, const char* text, const char* button, void (VXAndroidPermissions::*action)()) {
        GameObject* d = &shared::uibuild::panel(flow, name, {0.5f, 0.5f}, {0, 0}, {720, 260}, shared::uibuild::look().panel)->gameObject();
        shared::uibuild::label(d, "Text", text, 26.0f, {0.5f, 1.0f}, {0, -70}, {680, 90});
        if (button) {
            shared::uibuild::button(d, button, button, {0.5f, 0.0f}, {0, 60}, {300, 60}, [owner, action] {
                if (VXAndroidPermissions* p = owner.get()) (p->*action)();
            });
        }
        // Switched off only after its children are built.
        d->setActive(false);
        return d;
    };
    permissions->askPermissionDialog = dialog("askPermissionDialog", "The game needs storage to keep its data.", "Ask",
                                              &VXAndroidPermissions::AskPermission);
    permissions->openSettingsDialog = dialog("openSettingsDialog", "Allow storage in the settings, then come back.",
                                             "OpenSettings", &VXAndroidPermissions::OpenSettings);
    permissions->warning = &shared::uibuild::label(flow, "warning", "Waiting for permission...", 22.0f, {0.5f, 0.0f}, {0, 60},
                                           {600, 40})->gameObject();
    permissions->warning->setActive(false);
}

}  // namespace

// The second value is the scene's build index, here 0 to 3, and must stay unique. The vehicle code
// registers its own test scene afterwards.
void registerScenes(Engine& engine) {
    SceneManager& s = engine.scenes();
    s.registerScene({kStartupScene, 0, buildStartupScene, {}});
    s.registerScene({kLoadingScene, 1, content::scenes::buildLoadingScene, {}});
    s.registerScene({kGameScene, 2, content::scenes::buildGameScene, {}});
    s.registerScene({kToolsTestScene, 3, buildToolsTestScene, {}});
    content::vehicles::registerVehicleTestScene(engine);
}

}  // namespace content
