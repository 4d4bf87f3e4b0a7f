/*
 * Keeps a mission panel's links to its widgets and to the list that supplies its cargo pictures.
 */
#pragma once

#include <map>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine
class SetupMissionsByTruck;

// A mission's description panel ("Description" + start station): destination, distance, cargo picture.
class DescriptionController : public engine::Component {
public:
    engine::Ref<engine::Text> textDestino;
    engine::Ref<engine::Text> textDistancia;
    engine::Ref<engine::UIImage> cargoType;
    float totalDistance = 0.0f;
    engine::Ref<SetupMissionsByTruck> setupMissionsByTruck;
    // Cargo name to its index in the list's CargoTypeImages; the numbers must follow the order of
    // that array. findParts() refills it.
    std::map<std::string, int> nameToIndexRef;

    void SetupDescriptionByMission(const std::string& destination, const std::string& distance,
                                   const std::string& cargoImageType);
    void awake() override;

private:
    void findParts();
};
