#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

class HUDMissionsDropdownButtons;

// The mission list's content object: loads a truck's eleven missions into buttons and panels.
class SetupMissionsByTruck : public engine::Component {
public:
    static constexpr int numberOfMissions = 11;
    std::string currentTruck;
    std::array<engine::Ref<engine::GameObject>, numberOfMissions> buttons;
    std::array<std::string, numberOfMissions> description;
    std::vector<engine::Ref<HUDMissionsDropdownButtons>> dropdownButtonMissions;
    std::vector<std::optional<engine::Sprite>> CargoTypeImages;  // 9, by the cargo picture table
    std::string bindata;
    std::string missionFile;
    std::string cargoType;
    std::vector<std::string> stationList;
    std::string cargoImageType;
    int totalDistance = 0;

    enum class SelectMissionType : int {
        BERLIN = 0, GRAZ, MUNICH, NUREMBERG, PRAGUE, SALZBURGH, VENICE, VIENNA, ZURICH, PARIS
    };

    // A mission whose text is missing or faulty is logged and its button left disabled; the rest load.
    void SetupOrderMissions(const std::string& nameTruck);
    void CloseAllDropDownButtons();
};
