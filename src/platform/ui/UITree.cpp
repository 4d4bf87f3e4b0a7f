#include "platform/ui/UITree.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

bool UITree::refresh(GameObject& root) {
    const std::uint64_t version = root.world().structureVersion();
    if (version == version_ && &root == root_) return flat_;
    version_ = version;
    root_ = &root;
    flat_ = true;
    nodes_.clear();
    childrenFirst_.clear();
    measured_.clear();
    add(root, -1);
    return flat_;
}

void UITree::add(GameObject& o, int parent) {
    const int index = static_cast<int>(nodes_.size());
    RectTransform* rt = o.getComponent<RectTransform>();
    const UIParts* parts = rt ? &rt->parts() : nullptr;
    nodes_.push_back({&o, rt, parent, parts && parts->layoutGroup, parts && (parts->mask || parts->rectMask)});
    if (parts ? parts->scroll != nullptr : o.getComponent<ScrollRect>() != nullptr) flat_ = false;
    for (const auto& child : o.children()) {
        if (child->activeInHierarchy()) add(*child, index);
    }
    childrenFirst_.push_back(index);
    const bool inGroup = parent >= 0 && nodes_[static_cast<std::size_t>(parent)].group;
    if (parts && (parts->fitter || inGroup)) measured_.push_back(index);
}

}  // namespace engine
