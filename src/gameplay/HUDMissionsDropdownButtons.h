#pragma once

#include <string>

#include "platform/core/Component.h"

class SetupMissionsByTruck;
class MenuController;

// A mission button of the list: expands its description panel and selects its mission.
class HUDMissionsDropdownButtons : public engine::Component {
public:
    bool isActive = false;
    engine::Ref<engine::GameObject> dropdownObj;
    engine::Ref<SetupMissionsByTruck> setupMissionsByTruck;
    engine::Ref<MenuController> menuController;
    int missionClicked = 0;
    std::string cargoTypePrefabName;

    static constexpr const char* kContentPath = "/HUDS/Huds/MenuDefault/Missions/Viewport/Content/";

    void DoDropdown();
    void DropDownControl();
    void awake() override;
};
