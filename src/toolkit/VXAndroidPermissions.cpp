#include "toolkit/VXAndroidPermissions.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "toolkit/VXBuildConfig.h"

void VXAndroidPermissions::start() {
    if (!VXBuildConfig::SPLIT_ANDROID_BINARY) {
        CloseDialogAndStartLoading();
        return;
    }
    // Split builds keep data outside the package; no target of ours is built that way.
    engine::Log::warning("split build without a permission service: loading without asking");
    CloseDialogAndStartLoading();
}

void VXAndroidPermissions::CloseDialogAndStartLoading() {
    for (auto* ref : {&warning, &askPermissionDialog, &openSettingsDialog}) {
        if (engine::GameObject* o = ref->get()) o->setActive(false);
    }
    engine::Engine::current().scenes().loadScene("LoadingScene");
}
