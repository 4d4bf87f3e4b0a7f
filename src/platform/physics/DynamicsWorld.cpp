#include "platform/physics/DynamicsWorld.h"

#include <algorithm>

namespace engine {

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    order_.push_back({object, true});
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    drop(body);
}

void DynamicsWorld::addTrigger(btCollisionObject* trigger, int group, int mask) {
    order_.push_back({trigger, false});
    btVector3 lo, hi;
    trigger->getCollisionShape()->getAabb(trigger->getWorldTransform(), lo, hi);
    const int type = trigger->getCollisionShape()->getShapeType();
    trigger->setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, type, trigger, group, mask, m_dispatcher1));
}

void DynamicsWorld::removeTrigger(btCollisionObject* trigger) {
    if (btBroadphaseProxy* proxy = trigger->getBroadphaseHandle()) {
        getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
        getBroadphase()->destroyProxy(proxy, m_dispatcher1);
        trigger->setBroadphaseHandle(nullptr);
    }
    drop(trigger);
}

void DynamicsWorld::drop(btCollisionObject* object) {
    const auto at = std::find_if(order_.begin(), order_.end(), [object](const Entry& e) { return e.object == object; });
    if (at == order_.end()) return;
    const bool listChanged = at->listed || (at + 1 != order_.end() && order_.back().listed);
    *at = order_.back();
    order_.pop_back();
    if (!listChanged) return;
    // Bullet swapped its own last body in; with triggers counted the one swapped in may differ.
    m_collisionObjects.resize(0);
    for (const Entry& e : order_) {
        if (!e.listed) continue;
        e.object->setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(e.object);
    }
}

}  // namespace engine
