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

void DynamicsWorld::placeTrigger(btCollisionObject* trigger, const btVector3& lo, const btVector3& hi) {
    btDbvtBroadphase& bp = broadphase_;
    const bool cleanup = bp.m_needcleanup;
    bp.m_needcleanup = false;
    bp.m_deferedcollide = true;
    // As updateSingleAabb places an object that is not a rigid body.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btVector3 min = lo - threshold, max = hi + threshold;
    if (trigger->isStaticObject() || (max - min).length2() < btScalar(1e12))
        bp.setAabb(trigger->getBroadphaseHandle(), min, max, m_dispatcher1);
    else
        trigger->setActivationState(DISABLE_SIMULATION);
    bp.m_deferedcollide = false;
    const bool searched = bp.m_needcleanup;  // the broadphase would have searched for pairs
    bp.m_needcleanup = cleanup || searched;
    const auto* proxy = static_cast<const btDbvtProxy*>(trigger->getBroadphaseHandle());
    if (!searched || !proxy || !proxy->leaf) return;
    // The next step checks max(count, a tenth of the pairs) of its pairs, all of them at most.
    // Pairs are only made by the searches, each adding to the count too: once the count reaches
    // the number of pairs it stays there, and the exact figure no longer matters.
    const int pairs = bp.m_paircache->getNumOverlappingPairs();
    int atMost = pairs - bp.m_newpairs;
    if (atMost <= 0) return;
    const int inFixed = countOverlaps(bp.m_sets[1].m_root, proxy->leaf, atMost);
    bp.m_newpairs += inFixed;
    atMost -= inFixed;
    if (atMost > 0) bp.m_newpairs += countOverlaps(bp.m_sets[0].m_root, proxy->leaf, atMost);
}

int DynamicsWorld::countOverlaps(const btDbvtNode* root, const btDbvtNode* leaf, int atMost) {
    int n = 0;
    stack_.clear();
    if (root) stack_.push_back(root);
    while (!stack_.empty() && n < atMost) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (node == leaf || !Intersect(node->volume, leaf->volume)) continue;
        if (node->isinternal()) {
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
        } else {
            ++n;
        }
    }
    return n;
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
