/*
 * Reports a road touching the probe by setting insideRoad on the parent's traffic system, which
 * clears that flag before each probe and reads it one physics step later.
 */
#include "traffic/CarDummy.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ColliderComponent.h"
#include "traffic/TrafficSystem.h"

void CarDummy::onEnable() {
    if (!tf.get())
        if (engine::GameObject* parent = gameObject().parent()) tf = parent->getComponent<TrafficSystem>();
}

void CarDummy::onTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Road")) return;
    if (!tf.get()) onEnable();  // the system may have been added after the probe
    if (TrafficSystem* t = tf.get()) t->insideRoad = true;
}
