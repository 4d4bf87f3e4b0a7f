/*
 * Shows a station's parking volumes only while it is the objective. start takes them by child
 * order, the trigger first and the parking point second, and update then copies the objective flag
 * to both. applyGeometry relies on the same child order but is not called by either.
 */
#include "gameplay/ParkingEditor.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

void ParkingEditor::start() {
    Transform& t = transform();
    if (t.childCount() > 0) parkingLotTrigger = &t.child(0)->gameObject();
    if (t.childCount() > 1) parkingPoint = &t.child(1)->gameObject();
}

void ParkingEditor::update() {
    // setActive runs only when the state differs, so an unchanged objective costs just a
    // comparison per update.
    if (GameObject* p = parkingPoint.get(); p && p->activeSelf() != objective) p->setActive(objective);
    if (GameObject* l = parkingLotTrigger.get(); l && l->activeSelf() != objective) l->setActive(objective);
}

void ParkingEditor::applyGeometry() {
    width = std::max(width, 1.0f);
    length = std::max(length, 1.0f);
    Transform& t = transform();
    if (t.childCount() > 0) t.child(0)->setLocalScale({width, 10.0f, length});
    if (t.childCount() > 1) {
        Transform* point = t.child(1);
        point->setLocalPosition(position);
        point->setRotation(math::fromEuler({0.0f, static_cast<float>(rotation), 0.0f}));
        if (point->childCount() > 0) point->child(0)->setLocalScale({parkingWidth, 1.0f, parkingLength});
    }
}
