/*
 * Expands one mission's description at a time and passes the choice on to the menu controller. The
 * button finds its panel and its place in the mission list by its own object name.
 */
#include "gameplay/HUDMissionsDropdownButtons.h"

#include "gameplay/DescriptionController.h"
#include "gameplay/GameController.h"
#include "gameplay/MenuController.h"
#include "gameplay/SetupMissionsByTruck.h"
#include "platform/core/Engine.h"

using namespace engine;

void HUDMissionsDropdownButtons::awake() {
    // A button named X gets the panel found at the content path under DescriptionX.
    dropdownObj = world().find(std::string(kContentPath) + "Description" + gameObject().name());
    DropDownControl();
}

void HUDMissionsDropdownButtons::DropDownControl() {
    isActive = false;
    if (GameObject* panel = dropdownObj.get()) panel->setActive(false);
}

void HUDMissionsDropdownButtons::DoDropdown() {
    isActive = !isActive;
    if (GameObject* panel = dropdownObj.get()) panel->setActive(isActive);
    SetupMissionsByTruck* list = setupMissionsByTruck.get();
    if (!list || !list->buttons[0].get()) return;
    for (int j = 0; j < SetupMissionsByTruck::numberOfMissions; ++j) {
        GameObject* b = list->buttons[static_cast<std::size_t>(j)].get();
        if (!b) continue;
        // Matching by name closes the other buttons' panels, so one stays open.
        if (b->name() != gameObject().name()) {
            if (auto* other = b->getComponent<HUDMissionsDropdownButtons>()) other->DropDownControl();
        } else if (isActive) {
            // Must be set before setMission, which reads the index back from this button.
            missionClicked = j;
            if (MenuController* menu = menuController.get()) menu->setMission(this);
            if (GameObject* panel = dropdownObj.get())
                if (auto* d = panel->getComponent<DescriptionController>()) GameController::currentDistanceMission = d->totalDistance;
        }
    }
}
