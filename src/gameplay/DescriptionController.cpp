/*
 * Fills a mission's description panel with texts and a cargo picture. The widgets are found by
 * child name, and the pictures come from the mission list on the parent object, so the panel has
 * to sit directly under that list. The lookup runs on waking, or earlier if the panel is filled
 * first.
 */
#include "gameplay/DescriptionController.h"

#include "gameplay/SetupMissionsByTruck.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

using namespace engine;

void DescriptionController::awake() { findParts(); }

void DescriptionController::findParts() {
    // The unused pointer argument only tells the compiler which component type T to look for. A
    // missing child or component gives null.
    auto childComponent = [&]<class T>(const char* name, T*) -> T* {
        Transform* t = transform().find(name);
        return t ? t->gameObject().getComponent<T>() : nullptr;
    };
    textDestino = childComponent("Destino", static_cast<Text*>(nullptr));
    textDistancia = childComponent("Distancia", static_cast<Text*>(nullptr));
    cargoType = childComponent("Carga", static_cast<UIImage*>(nullptr));
    if (Transform* parent = transform().parent()) setupMissionsByTruck = parent->gameObject().getComponent<SetupMissionsByTruck>();
    nameToIndexRef = {{"Caixas", 0}, {"Carro", 1},   {"Construcao", 2}, {"Container", 3}, {"Diesel", 4},
                      {"Fire", 5},   {"Tractor", 6}, {"Trash", 7},      {"Wood", 8}};
}

void DescriptionController::SetupDescriptionByMission(const std::string& destination, const std::string& distance,
                                                      const std::string& cargoImageType) {
    // A collapsed panel has not woken yet when the list first fills it.
    if (!textDestino.get() || !setupMissionsByTruck.get()) findParts();
    if (Text* t = textDestino.get()) t->setText(destination);
    if (Text* t = textDistancia.get()) t->setText(distance + " KM");
    UIImage* picture = cargoType.get();
    SetupMissionsByTruck* list = setupMissionsByTruck.get();
    // The texts are already set here, so a panel without a picture or a list still shows its
    // destination and distance.
    if (!picture || !list) return;
    const auto it = nameToIndexRef.find(cargoImageType);
    // The index is checked against the list's real size: "Wood" needs at least nine pictures. On
    // failure the picture is left as it was.
    if (it == nameToIndexRef.end() || it->second >= static_cast<int>(list->CargoTypeImages.size())) {
        Log::error("mission description " + gameObject().name() + ": unknown cargo picture '" + cargoImageType + "'");
        return;
    }
    picture->setSprite(list->CargoTypeImages[static_cast<std::size_t>(it->second)]);
    picture->setNativeSize();
}
