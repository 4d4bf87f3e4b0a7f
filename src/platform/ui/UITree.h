#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// The active objects under one canvas in walking order, kept while the world's structure (see
// World::structureVersion) stays as it was: the layout passes then run down a flat list instead
// of asking every object again for its children, its activity and its components. The HUD's
// structure changes in a few frames out of a hundred.
class UITree {
public:
    struct Node {
        GameObject* object;
        RectTransform* rect;  // null on a plain object
        int parent;           // index into the walking order; -1 at the root
    };

    // Rebuilds the lists when the structure changed since they were made. False when the
    // canvas holds a scroll view: its late pass after its children runs only in the recursive walk.
    bool refresh(GameObject& root);
    // Parents before children, siblings in order.
    const std::vector<Node>& nodes() const { return nodes_; }
    // Children before parents, siblings in order: indices into nodes().
    const std::vector<int>& childrenFirst() const { return childrenFirst_; }

private:
    void add(GameObject& object, int parent);

    std::uint64_t version_ = 0;
    const GameObject* root_ = nullptr;
    bool flat_ = false;
    std::vector<Node> nodes_;
    std::vector<int> childrenFirst_;
};

}  // namespace engine
