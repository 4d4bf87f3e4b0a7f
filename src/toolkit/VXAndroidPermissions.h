#pragma once

#include <string>

#include "platform/core/Component.h"

// The start-up step: split Android builds ask for storage permission first; every other build
// goes straight on to the loading scene.
class VXAndroidPermissions : public engine::Component {
public:
    engine::Ref<engine::GameObject> askPermissionDialog;
    engine::Ref<engine::GameObject> openSettingsDialog;
    engine::Ref<engine::GameObject> warning;

    void start() override;
    void AskPermission();
    void OpenSettings();
    void PermissionRequestCallback(bool status, const std::string& message);
    void CloseDialogAndStartLoading();

    // The application's package, whose settings page OpenSettings opens.
    static std::string packageName();
};
