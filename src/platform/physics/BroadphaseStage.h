#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

// What the broadphase does when a proxy is placed at the box it already has: the proxy joins the
// stage of this step (at the head of its list), which keeps it out of the set of things that
// stopped moving, and the update is counted. Done by hand it skips the box and the tree, so the
// trees keep exactly the shape they had.
inline void moveToCurrentStage(btDbvtBroadphase& bp, btDbvtProxy& p) {
    btDbvtProxy*& from = bp.m_stageRoots[p.stage];
    if (p.links[0]) p.links[0]->links[1] = p.links[1];
    else from = p.links[1];
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    p.links[0] = nullptr;
    p.links[1] = to;
    if (to) to->links[0] = &p;
    to = &p;
    p.stage = bp.m_stageCurrent;
    ++bp.m_updates_call;
}

}  // namespace engine
