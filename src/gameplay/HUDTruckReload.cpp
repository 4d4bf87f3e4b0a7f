#include "gameplay/HUDTruckReload.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "shared/TruckEvents.h"
#include "platform/core/Time.h"

void HUDTruckReload::awake() {
    engine::Engine::current().notifications().subscribe<TruckOffRoadEvent>([this](const TruckOffRoadEvent&) { startBlink(); }, this);
}

void HUDTruckReload::startBlink() {
    blink = true;
    if (engine::GameObject* t = texto.get()) t->setActive(true);
}

void HUDTruckReload::update() {
    if (!blink) return;
    engine::GameObject* label = texto.get();
    time += Component::time().deltaTime;
    if (time <= 0.5f) return;
    if (label) label->setActive(!label->activeSelf());
    time = 0.0f;
    ++ctd;
    // The count is never reset, so a later reset shows the label until its first flip.
    if (ctd >= 5) {
        if (label) label->setActive(false);
        blink = false;
    }
}
