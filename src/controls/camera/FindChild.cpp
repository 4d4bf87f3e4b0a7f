/*
 * Searches a transform tree by recursion: a child is compared before its own subtree, the root
 * itself never, and the first match ends the search.
 */
#include "controls/camera/FindChild.h"

#include "platform/core/GameObject.h"

engine::Transform* findDescendant(const engine::Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.child(i);
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = findDescendant(*child, name)) return found;
    }
    return nullptr;
}
