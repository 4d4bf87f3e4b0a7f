#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/UITypes.h"

namespace engine {

class GameObject;
class RectTransform;

// The active objects under one canvas in walking order, kept while the world's structure (see
// World::structureVersion) stays as it was: the layout passes run down a flat list instead of
// asking every object again for its children, its activity and its components. The HUD's
// structure changes in a few frames out of a hundred.
class UITree {
public:
    struct Node {
        GameObject* object;
        RectTransform* rect;  // null on a plain object
        int parent;           // index into the walking order; -1 at the root
        bool group = false;   // has a layout group (enabled or not)
        bool masks = false;   // has a mask or a rect mask (enabled or not)
    };
    // A scroll view below the root, and where its subtree ends in the walking order: its late
    // pass (inertia, clamping) runs once everything in it is placed.
    struct Scroll {
        int node;
        int end;  // one past its last descendant
    };

    // Rebuilds the lists when the structure changed since they were made.
    void refresh(GameObject& root);
    // Parents before children, siblings in order.
    const std::vector<Node>& nodes() const { return nodes_; }
    // Children before parents, siblings in order, only the elements whose preferred size a
    // layout may read (those with a size fitter and the children of a layout group): indices
    // into nodes().
    const std::vector<int>& measured() const { return measured_; }
    // In the order their late passes run: a nested view before the one around it.
    const std::vector<Scroll>& scrolls() const { return scrolls_; }
    // The world's structure version the lists were made at: a new value means new lists.
    std::uint64_t version() const { return version_; }

private:
    friend class UILayout;

    void add(GameObject& object, int parent);

    // What the last placement over these lists left, so that the next one places again only
    // what moved.
    struct Placed {
        std::uint64_t version = 0;  // of the lists it was made over; 0: none yet
        float scale = 0.0f;
        UIRect rootRect;
        mat4 rootMatrix{1.0f};
        std::vector<mat4> bare;  // the frames of objects without a RectTransform
        std::uint64_t clips = 0;  // grows whenever a masking element moved
    };
    Placed placed_;

    std::uint64_t version_ = 0;
    const GameObject* root_ = nullptr;
    std::vector<Node> nodes_;
    std::vector<int> measured_;
    std::vector<Scroll> scrolls_;
};

}  // namespace engine
