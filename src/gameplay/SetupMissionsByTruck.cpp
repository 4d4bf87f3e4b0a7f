/*
 * Fills the garage's mission list for one truck. SetupOrderMissions first closes the dropdowns and
 * disables every linked button, then reads the mission texts in index order and enables the button
 * whose name is the mission's start station. The slot arrays keep the mission index as their
 * position, while the single-value fields are overwritten by each mission and end up holding the
 * last one read. The mission stored as open for this truck is also passed on to MenuController and
 * GameController.
 */
#include "gameplay/SetupMissionsByTruck.h"

#include "gameplay/DescriptionController.h"
#include "gameplay/GameController.h"
#include "gameplay/HUDMissionsDropdownButtons.h"
#include "gameplay/MenuController.h"
#include "gameplay/MissionText.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"

using namespace engine;

void SetupMissionsByTruck::CloseAllDropDownButtons() {
    for (auto& b : dropdownButtonMissions)
        if (HUDMissionsDropdownButtons* d = b.get()) d->DropDownControl();
}

void SetupMissionsByTruck::SetupOrderMissions(const std::string& nameTruck) {
    CloseAllDropDownButtons();
    currentTruck = nameTruck;
    Prefs& prefs = Engine::current().prefs();
    const std::string key = nameTruck + "_MISSIONS_OPEN";
    // The key is per truck, such as "voltovn_MISSIONS_OPEN"; without a stored value mission 0 is
    // opened.
    const int open = prefs.hasKey(key) ? prefs.getInt(key) : 0;
    // Buttons of the last truck that this one's missions do not name stay disabled.
    for (auto& b : dropdownButtonMissions) {
        if (HUDMissionsDropdownButtons* d = b.get()) {
            GameObject& button = d->gameObject();
            // The clickable control is a child with the same name as the button object itself,
            // hence the search for its own name.
            if (Transform* t = button.transform().find(button.name()))
                if (auto* control = t->gameObject().getComponent<Button>()) control->setInteractable(false);
            if (Transform* t = button.transform().find("Enabled")) t->gameObject().setActive(false);
            if (Transform* t = button.transform().find("Disabled")) t->gameObject().setActive(true);
        }
    }
    for (int i = 0; i < numberOfMissions; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i);
        // Cleared before anything can fail, so a skipped mission leaves a null button and an empty
        // description, not those of the previous truck.
        buttons[slot] = nullptr;
        description[slot].clear();
        const std::string resource = gameplay::missions::missionResource(nameTruck, i);
        const auto text = Resources::loadText(resource);
        if (!text) {
            Log::error("SetupOrderMissions: missing mission text " + resource);
            continue;
        }
        bindata = resource;
        missionFile = *text;
        const auto mission = gameplay::missions::readMission(resource, missionFile);
        if (!mission) continue;
        cargoType = mission->cargoType;
        stationList = {mission->startStation, mission->destination};
        cargoImageType = mission->cargoImageType;
        totalDistance = mission->totalDistance;

        Transform* buttonT = transform().find(stationList[0]);
        // Button and panel are tied by name alone: a button called "BERLIN" needs a sibling panel
        // called "DescriptionBERLIN". Renaming one without the other makes the mission drop out
        // with a logged error.
        Transform* panelT = buttonT ? transform().find("Description" + buttonT->gameObject().name()) : nullptr;
        if (!buttonT || !panelT) {
            Log::error("SetupOrderMissions: " + resource + ": no mission button or panel for station '" +
                       stationList[0] + "'");
            continue;
        }
        // Moving each button and then its panel to the end leaves the pairs in mission order once
        // the loop is done, with each panel right after its button. Children that no mission names
        // drift to the front.
        buttonT->setAsLastSibling();
        panelT->setAsLastSibling();
        if (auto* d = panelT->gameObject().getComponent<DescriptionController>()) {
            d->SetupDescriptionByMission(stationList[1], std::to_string(totalDistance), cargoImageType);
            d->totalDistance = static_cast<float>(totalDistance);
        }
        GameObject& button = buttonT->gameObject();
        buttons[slot] = &button;
        auto* dropdown = button.getComponent<HUDMissionsDropdownButtons>();
        if (dropdown) dropdown->cargoTypePrefabName = cargoType;
        description[slot] = stationList[1];
        if (Transform* t = buttonT->find(button.name()))
            if (auto* control = t->gameObject().getComponent<Button>()) control->setInteractable(true);
        if (Transform* t = buttonT->find("Enabled")) t->gameObject().setActive(true);
        if (Transform* t = buttonT->find("Disabled")) t->gameObject().setActive(false);
        // Reached only by a mission that loaded and found its button and panel. If the stored one
        // was skipped above, this method selects no mission and opens no panel.
        if (i == open) {
            MenuController::SetCurrentMission(dropdown, i);
            GameController::currentDistanceMission = static_cast<float>(totalDistance);
            panelT->gameObject().setActive(true);
        }
    }
}
