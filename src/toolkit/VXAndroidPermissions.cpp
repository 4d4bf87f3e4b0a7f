/*
 * Holds back loading in split builds until storage permission is granted. start either loads the
 * next scene at once or asks, and the answer arrives in PermissionRequestCallback, which loads on
 * a grant and otherwise shows one of two dialogs. OpenSettings leads back to AskPermission, so a
 * grant made on the settings page comes in through the same callback.
 */
#include "toolkit/VXAndroidPermissions.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/services/PermissionService.h"
#include "toolkit/VXBuildConfig.h"

using namespace engine;

namespace {
// An unset or destroyed object is skipped, so each dialog is optional.
void show(Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

std::string VXAndroidPermissions::packageName() { return VXBuildConfig::FULL_BUNDLE_ID; }

void VXAndroidPermissions::start() {
    if (!VXBuildConfig::SPLIT_ANDROID_BINARY) {
        CloseDialogAndStartLoading();
        return;
    }
    AskPermission();
}

void VXAndroidPermissions::AskPermission() {
    if (!VXBuildConfig::SPLIT_ANDROID_BINARY) return;
    show(warning, true);
    Ref<VXAndroidPermissions> self(this);
    // The answer may come after this step's object is gone: the weak reference drops it then.
    PermissionService::current().requestWriteExternalStorage([self](bool granted, const std::string& message) {
        if (VXAndroidPermissions* p = self.get()) p->PermissionRequestCallback(granted, message);
    });
}

void VXAndroidPermissions::PermissionRequestCallback(bool status, const std::string& message) {
    Log::info("PermissionRequestCallback: " + message);
    if (status) {
        CloseDialogAndStartLoading();
        return;
    }
    // Only this exact message counts as a permanent refusal. Both dialogs are set each time, so
    // the one left from an earlier answer is hidden when the other appears.
    const bool forever = message == "PERMISSION_FOREVER_DENIED";
    show(askPermissionDialog, !forever);
    show(openSettingsDialog, forever);
    show(warning, true);
}

void VXAndroidPermissions::OpenSettings() {
    if (!VXBuildConfig::SPLIT_ANDROID_BINARY) return;
    // Settings page of this package: scheme "package", the package as the scheme-specific part.
    if (!PermissionService::current().openApplicationSettings(packageName())) {
        Log::error("VXAndroidPermissions: cannot open the settings page of package:" + packageName());
        return;
    }
    // Reached only if the page opened. The new request is what brings a changed permission back to
    // the callback.
    invoke(&VXAndroidPermissions::AskPermission, 1.0f);
}

void VXAndroidPermissions::CloseDialogAndStartLoading() {
    show(warning, false);
    show(askPermissionDialog, false);
    show(openSettingsDialog, false);
    Engine::current().scenes().loadScene("LoadingScene");
}
