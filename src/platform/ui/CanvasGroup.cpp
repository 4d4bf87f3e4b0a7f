/*
 * Combines the groups on an object and its ancestors into one alpha, one interaction answer and
 * one raycast answer. The three queries share one upward walk and differ only in what they do at a
 * group. The interaction setters raise a version on a real change, so a caller can keep an answer
 * until the version moves.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {
namespace {

// Each thread has its own count, so compare only versions read on the same thread.
thread_local std::uint64_t gInteractionVersion = 0;

// Visits the enabled groups from `object` upward until one ignores its parents.
template <class Visit> void forEachGroup(const GameObject& object, Visit&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!visit(*g)) return;
        if (g->ignoreParentGroups()) return;
    }
}

}  // namespace

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

void CanvasGroup::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    ++gInteractionVersion;
}

void CanvasGroup::setIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ == on) return;
    ignoreParentGroups_ = on;
    ++gInteractionVersion;
}

std::uint64_t CanvasGroup::interactionVersion() { return gInteractionVersion; }

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Nested alphas of 0.5 and 0.4 give 0.2.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // The first refusal ends the walk, so a later group cannot overwrite it with true.
        ok = g.interactable();
        return ok;
    });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts();
        return ok;
    });
    return ok;
}

}  // namespace engine
