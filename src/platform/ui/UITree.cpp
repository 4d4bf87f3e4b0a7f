/*
 * Flattens the active objects under a root into index-linked lists for the layout passes. One
 * recursive walk fills them all, and refresh() skips it while both root and structure version are
 * unchanged.
 */
#include "platform/ui/UITree.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

void UITree::refresh(GameObject& root) {
    const std::uint64_t version = root.world().structureVersion();
    if (version == version_ && &root == root_) return;
    version_ = version;
    root_ = &root;
    nodes_.clear();
    measured_.clear();
    scrolls_.clear();
    add(root, -1);
}

void UITree::add(GameObject& o, int parent) {
    const int index = static_cast<int>(nodes_.size());
    RectTransform* rt = o.getComponent<RectTransform>();
    const UIParts* parts = rt ? &rt->parts() : nullptr;
    // Goes in before the recursion, because each child reads its parent's group flag through this
    // index.
    nodes_.push_back({&o, rt, parent, parts && parts->layoutGroup, parts && (parts->mask || parts->rectMask)});
    for (const auto& child : o.children()) {
        if (child->activeInHierarchy()) add(*child, index);
    }
    // The canvas's own layout never ran a scroll view on the root itself.
    const bool scroll = parts ? parts->scroll != nullptr : o.getComponent<ScrollRect>() != nullptr;
    // With the children already added, the size is the subtree's end: a view at 2 with three
    // descendants gives {2, 6}.
    if (scroll && parent >= 0) scrolls_.push_back({index, static_cast<int>(nodes_.size())});
    const bool inGroup = parent >= 0 && nodes_[static_cast<std::size_t>(parent)].group;
    if (parts && (parts->fitter || inGroup)) measured_.push_back(index);
}

}  // namespace engine
