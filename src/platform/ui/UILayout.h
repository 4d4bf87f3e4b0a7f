#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UITree.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;
struct UIParts;

// A graphic that catches the pointer, in draw order.
struct UIHitTarget {
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;
    bool clipped = false;
    UIRect clip;
};

// The per-frame passes over one canvas: sizes bottom-up (what layout groups and fitters want),
// rects top-down (anchors, layout groups, scroll clamping), then quads in sibling order.
class UILayout {
public:
    static void layout(Canvas& canvas, vec2 screenPixels, UIBuildContext& context, float unscaledDeltaTime);
    // Fades and pointer targets always; quads only into a list (none when nothing draws them).
    static void build(Canvas& canvas, UIDrawList* list, std::vector<UIHitTarget>& hits, UIBuildContext& context,
                      float deltaTime, float unscaledDeltaTime);
    // What the canvas's pointer targets depend on besides the graphics' own switches: the lists
    // walked and the masks' rects, as the last layout left them. False before a layout over the
    // current lists.
    static bool hitsStamp(const Canvas& canvas, std::uint64_t& lists, std::uint64_t& clips);

private:
    // Where a parent leaves its children in the draw pass.
    struct DrawState {
        float alpha = 1.0f;
        bool clipped = false;
        UIRect clip;
    };

    // Each pass walks the canvas's kept flat tree (UITree); content a scroll view moves after
    // its subtree is placed again recursively.
    static bool preferredSizeRead(const UITree::Node& node, const std::vector<UITree::Node>& nodes);
    // `kept`: the element comes from a kept tree, so its components are known to be current.
    static const UIParts& partsOf(const RectTransform& rt, bool kept);
    static const std::vector<Graphic*>& graphicsOf(const RectTransform& rt, bool kept);
    static void measureElement(GameObject& object, RectTransform* rt, bool kept, UIBuildContext& context);
    static void place(GameObject& object, const UIRect& parentRect, const mat4& parentMatrix, float scale, float dt);
    // A scroll view's late pass on the object, if it has one; true when its content was placed again.
    static bool scrollLate(GameObject& object, RectTransform* rt, float scale, float dt);
    static void placeTree(UITree& tree, float scale, float dt);
    static void placeRect(RectTransform& rt, const UIRect& parentRect);
    // False when the kept matrix still holds.
    static bool placeMatrix(RectTransform& rt, const mat4& parentMatrix);
    // The element's Transform is as its last placement left it.
    static bool transformAsPlaced(const RectTransform& rt, const Transform& t);
    static void arrangeChildren(GameObject& object, RectTransform& rt, bool kept);
    static void drawTree(const UITree& tree, UIDrawList* list, std::vector<UIHitTarget>* hits,
                         UIBuildContext& context, float dt, float udt);
    // One object's graphics; leaves in `state` what its children get.
    static void drawElement(GameObject& object, RectTransform* rt, bool kept, DrawState& state, UIDrawList* list,
                            std::vector<UIHitTarget>* hits, UIBuildContext& context, float dt, float udt);
    static void drawCanvas(Canvas& canvas, UIDrawList* list, std::vector<UIHitTarget>* hits,
                           UIBuildContext& context, float dt, float udt);
};

}  // namespace engine
