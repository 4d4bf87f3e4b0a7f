/*
 * Runs once at start; deeper descendants and the object's own scale stay as they are.
 */
#include "world/CorrigeDraw.h"

#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

void CorrigeDraw::start() {
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.child(i);
        c->setLocalScale(glm::abs(c->localScale()));
    }
    Log::info("Done!");
    Engine::current().world().destroy(this);
}
