/*
 * Computes the rect and matrix of each element in a canvas, then walks the elements again to emit
 * quads and pointer targets. layout() sizes the root, refreshes the flat node list, measures where
 * a preferred size is read, and places parents before children. build() draws from that same list
 * and depends on the scale, rects and matrices that layout() left behind. In the list a parent
 * comes before its children, so arrays indexed by node can carry rects, frames and draw state
 * downwards.
 */
#include "platform/ui/UILayout.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UITree.h"

namespace engine {
namespace {

template <class T> T* enabledComponent(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

template <class T> T* ifEnabled(T* c) { return c && c->enabled() ? c : nullptr; }

// Size with the current anchors, against the parent size of the last layout.
vec2 currentSize(const RectTransform& rt) {
    // With anchors 0 to 1 in a parent 400 wide, a size delta of -20 gives 380.
    return rt.sizeDelta() + (rt.anchorMax() - rt.anchorMin()) * rt.parentSize();
}

// Measuring and arranging share this test, so a group's preferred size counts the same children
// that it later places.
bool takesPartInLayout(const GameObject& child) {
    if (!child.activeInHierarchy()) return false;
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (!rt) return false;
    const LayoutElement* e = ifEnabled(rt->parts().layoutElement);
    return !(e && e->ignoreLayout);
}

bool controls(const LayoutGroup& g, int axis) { return axis == 0 ? g.controlChildWidth : g.controlChildHeight; }
bool expands(const LayoutGroup& g, int axis) { return axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight; }

// On a controlled axis this reads the stored preferred size, so a child has to be measured before
// the group that sums it.
float childSize(const LayoutGroup& g, const RectTransform& child, int axis) {
    return controls(g, axis) ? child.preferredSize()[axis] : currentSize(child)[axis];
}

// Applied to a point from right to left: scale, then rotation, then translation.
mat4 localMatrix(const Transform& t) {
    return glm::translate(mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(mat4(1.0f), t.localScale());
}

using math::sameBits;

}  // namespace

// A kept tree was made with every element's components looked up, and any change of components
// since would have made it anew: its walk needs no check per element.
const UIParts& UILayout::partsOf(const RectTransform& rt, bool kept) { return kept ? rt.parts_ : rt.parts(); }

const std::vector<Graphic*>& UILayout::graphicsOf(const RectTransform& rt, bool kept) {
    return kept ? rt.graphics_ : rt.graphics();
}

// A preferred size is read only by the layout group the element sits in (on the axes it controls)
// and by the element's own fitter; nothing else asks for it, so the rest of a HUD is not measured.
bool UILayout::preferredSizeRead(const UITree::Node& node, const std::vector<UITree::Node>& nodes) {
    if (ifEnabled(node.rect->parts_.fitter)) return true;
    if (node.parent < 0) return false;
    const RectTransform* parent = nodes[static_cast<std::size_t>(node.parent)].rect;
    if (!parent) return false;
    const LayoutGroup* g = ifEnabled(parent->parts_.layoutGroup);
    // Control of one axis is enough, because both axes are measured together.
    return g && (g->controlChildWidth || g->controlChildHeight);
}

// Later sources override earlier ones: the current size, then the layout group's sum or the first
// enabled graphic that has a preferred size, then the LayoutElement per axis. The fitter finally
// turns the result into a size delta, which has to happen before placement reads it.
void UILayout::measureElement(GameObject& o, RectTransform* rt, bool kept, UIBuildContext& context) {
    if (!rt) return;
    const UIParts& parts = partsOf(*rt, kept);
    vec2 preferred = currentSize(*rt);
    if (const LayoutGroup* g = ifEnabled(parts.layoutGroup)) {
        const int main = g->mainAxis();
        const int cross = 1 - main;
        float sum = 0.0f, widest = 0.0f;
        int count = 0;
        for (const auto& child : o.children()) {
            if (!takesPartInLayout(*child)) continue;
            const auto& c = *child->getComponent<RectTransform>();
            sum += childSize(*g, c, main);
            widest = std::max(widest, childSize(*g, c, cross));
            ++count;
        }
        const vec2 pad{g->padding.left + g->padding.right, g->padding.top + g->padding.bottom};
        // Three children 50 wide with spacing 10 and padding 5 on each side want 150 + 20 + 10 =
        // 180. The max() keeps an empty group from counting a negative gap.
        preferred[main] = sum + g->spacing * static_cast<float>(std::max(0, count - 1)) + pad[main];
        preferred[cross] = widest + pad[cross];
    } else {
        for (Graphic* graphic : graphicsOf(*rt, kept)) {
            if (graphic->enabled() && graphic->hasPreferredSize()) {
                preferred = graphic->preferredSize(context);
                break;
            }
        }
    }
    if (const LayoutElement* e = ifEnabled(parts.layoutElement)) {
        // A negative value means no override; zero is a real size.
        if (e->preferredWidth >= 0.0f) preferred.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) preferred.y = e->preferredHeight;
    }
    rt->preferred_ = preferred;
    if (const ContentSizeFitter* f = ifEnabled(parts.fitter)) {
        // placeRect() adds the anchor span back, so it is taken off here: a preferred width of 120
        // over a span of 100 stores 20. The span uses the parent size of the last placement, as
        // this frame's is not known yet.
        const vec2 span = (rt->anchorMax_ - rt->anchorMin_) * rt->parentSize_;
        vec2 size = rt->sizeDelta_;
        if (f->horizontalFit == FitMode::PreferredSize) size.x = preferred.x - span.x;
        if (f->verticalFit == FitMode::PreferredSize) size.y = preferred.y - span.y;
        // Marked only on a real change, otherwise placeTree() could not skip a fitted element that
        // stays the same.
        if (!sameBits(size, rt->sizeDelta_)) {
            rt->sizeDelta_ = size;
            rt->inputsChanged_ = true;
        }
    }
}

// Works in the parent's local frame, whose origin is the parent's pivot. For a parent from -100 to
// 100, anchors at 0.5 and a size delta of 40, both anchor points fall on 0 and the size is 40.
void UILayout::placeRect(RectTransform& rt, const UIRect& parent) {
    const vec2 lo = parent.min + rt.anchorMin_ * parent.size;
    const vec2 hi = parent.min + rt.anchorMax_ * parent.size;
    const vec2 size = (hi - lo) + rt.sizeDelta_;
    rt.parentSize_ = parent.size;
    rt.anchorReference_ = lo + (hi - lo) * rt.pivot_;

    Transform& t = rt.transform();
    const vec2 local(t.localPosition());
    // Code that moved the Transform itself (minimap containers) wins over the stored position.
    if (rt.localPositionWins_ || (rt.laidOut_ && local != rt.writtenLocal_)) {
        rt.anchoredPosition_ = local - rt.anchorReference_;
        rt.localPositionWins_ = false;
    }
    const vec2 position = rt.anchorReference_ + rt.anchoredPosition_;
    // Rewriting an unchanged position would only mark the Transform's cached matrices stale.
    const vec3 next(position, t.localPosition().z);
    if (!sameBits(next, t.localPosition())) t.setLocalPosition(next);
    // What the next placement compares against: a Transform that no longer holds this value was
    // moved from outside.
    rt.writtenLocal_ = position;
    rt.laidOut_ = true;
    // The rect is kept relative to the element's own pivot: size 40 with pivot 0.25 runs from -10
    // to 30.
    rt.rect_ = {-rt.pivot_ * size, size};
}

// Writes anchors, size and position into the children but does not place them. It therefore runs
// once the group's own rect is known and before the children are placed.
void UILayout::arrangeChildren(GameObject& o, RectTransform& rt, bool kept) {
    const LayoutGroup* g = ifEnabled(partsOf(rt, kept).layoutGroup);
    if (!g) return;
    const int main = g->mainAxis();
    const int cross = 1 - main;
    const UIRect r = rt.rect();
    // Inner box in the group's local frame.
    const vec2 innerMin{r.min.x + g->padding.left, r.min.y + g->padding.bottom};
    // Padding larger than the rect leaves an inner box of zero size, not a negative one.
    const vec2 innerSize = glm::max(vec2(0.0f), r.size - vec2(g->padding.left + g->padding.right,
                                                             g->padding.top + g->padding.bottom));
    // Scratch kept between frames: layout allocates nothing once warmed up.
    thread_local std::vector<RectTransform*> children;
    thread_local std::vector<vec2> sizes;
    children.clear();
    for (const auto& child : o.children()) {
        if (takesPartInLayout(*child)) children.push_back(child->getComponent<RectTransform>());
    }
    if (children.empty()) return;

    sizes.assign(children.size(), vec2(0.0f));
    // The early return above guarantees at least one child; with none, the unsigned subtraction
    // would wrap round.
    float total = g->spacing * static_cast<float>(children.size() - 1);
    for (std::size_t i = 0; i < children.size(); ++i) {
        sizes[i] = {childSize(*g, *children[i], 0), childSize(*g, *children[i], 1)};
        // Across the main axis each child fills the inner box by itself, so there is nothing to
        // share out.
        if (controls(*g, cross) && expands(*g, cross)) sizes[i][cross] = innerSize[cross];
        total += sizes[i][main];
    }
    float free = innerSize[main] - total;
    // An inner width of 300 with two children of 100 and spacing 10 leaves 90 free, so each child
    // grows by 45. Setting free to zero then stops the alignment from using the same space again.
    if (free > 0.0f && controls(*g, main) && expands(*g, main)) {
        const float extra = free / static_cast<float>(children.size());
        for (vec2& s : sizes) s[main] += extra;
        free = 0.0f;
    }
    const vec2 align = anchorFraction(g->childAlignment);  // x: 0 left .. 1 right; y: 1 top .. 0 bottom
    // Main-axis start offset: along x from the left, along y from the top.
    const float lead = std::max(0.0f, free) * (main == 0 ? align.x : 1.0f - align.y);

    float cursor = lead;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const vec2 s = sizes[i];
        vec2 topLeft;  // of the child's slot, in the group's local frame
        if (main == 0) {
            topLeft.x = innerMin.x + cursor;
            // y runs up, so the slot is measured down from the inner top: a child 40 high in a box
            // of 100, aligned to the middle, starts 30 below it.
            topLeft.y = innerMin.y + innerSize.y - (innerSize.y - s.y) * (1.0f - align.y);
        } else {
            topLeft.x = innerMin.x + (innerSize.x - s.x) * align.x;
            topLeft.y = innerMin.y + innerSize.y - cursor;
        }
        cursor += s[main] + g->spacing;
        const vec2 corner(0.0f, 1.0f);
        // Pivot y counts from the bottom while the slot is known by its top: a child 40 high with
        // pivot y 0.25 has its pivot 30 below the top.
        const vec2 pivotPoint = topLeft + vec2(c.pivot_.x * s.x, -(1.0f - c.pivot_.y) * s.y);
        // The outer top-left corner, not the padded one, because that is where placeRect() puts an
        // anchor of (0, 1).
        const vec2 anchor = r.min + vec2(0.0f, r.size.y);
        const vec2 position = pivotPoint - anchor;
        // Writing only on a difference keeps inputsChanged_ clear for children that stay put, so
        // placeTree() can skip them although the group was arranged again.
        if (c.localPositionWins_ || !sameBits(c.anchorMin_, corner) || !sameBits(c.anchorMax_, corner) ||
            !sameBits(c.sizeDelta_, s) || !sameBits(c.anchoredPosition_, position)) {
            c.anchorMin_ = c.anchorMax_ = corner;
            c.sizeDelta_ = s;
            c.anchoredPosition_ = position;
            c.localPositionWins_ = false;
            c.inputsChanged_ = true;
        }
        c.laidOut_ = false;  // the group, not the Transform, says where it goes
    }
}

// Returns whether the matrix was rebuilt. The parent matrix and the local position, rotation and
// scale are kept as its inputs, and while their bits are unchanged the old product is reused.
bool UILayout::placeMatrix(RectTransform& rt, const mat4& parentMatrix) {
    const Transform& t = rt.transform();
    RectTransform::MatrixInputs& in = rt.matrixInputs_;
    if (transformAsPlaced(rt, t) && sameBits(in.parent, parentMatrix)) return false;
    rt.matrix_ = parentMatrix * localMatrix(t);
    in = {parentMatrix, t.localPosition(), t.localRotation(), t.localScale(), true};
    return true;
}

// Also false until a first matrix has been made, or after layout() has invalidated the inputs.
bool UILayout::transformAsPlaced(const RectTransform& rt, const Transform& t) {
    const RectTransform::MatrixInputs& in = rt.matrixInputs_;
    return in.valid && sameBits(in.position, t.localPosition()) && sameBits(in.rotation, t.localRotation()) &&
           sameBits(in.scale, t.localScale());
}

// Places a whole subtree by recursion, skipping nothing and looking components up afresh. It
// serves scroll content that moved after the tree walk had already placed it.
void UILayout::place(GameObject& o, const UIRect& parentRect, const mat4& parentMatrix, float scale, float dt) {
    RectTransform* rt = o.getComponent<RectTransform>();
    // An object without a RectTransform hands its parent's rect on to its children.
    UIRect own = parentRect;
    // Children read this through a pointer, which holds because the recursion finishes before this
    // call returns.
    mat4 bare;  // the frame of an object without a RectTransform
    const mat4* m = &bare;
    if (rt) {
        placeRect(*rt, parentRect);
        placeMatrix(*rt, parentMatrix);
        m = &rt->matrix_;
        rt->canvasScale_ = scale;
        arrangeChildren(o, *rt, false);
        own = rt->rect_;
    } else {
        bare = parentMatrix * localMatrix(o.transform());
    }
    for (const auto& child : o.children()) {
        if (child->activeInHierarchy()) place(*child, own, *m, scale, dt);
    }
    scrollLate(o, rt, scale, dt);
}

// Returns true when the content was placed again, which tells placeTree() that clip rects below
// may have moved.
bool UILayout::scrollLate(GameObject& o, RectTransform* rt, float scale, float dt) {
    ScrollRect* scroll = rt ? ifEnabled(rt->parts().scroll) : enabledComponent<ScrollRect>(o);
    if (!scroll) return false;
    bool placed = false;
    RectTransform* content = scroll->content();
    if (content && content->gameObject().activeInHierarchy() && scroll->lateLayout(dt)) {
        GameObject* parent = content->gameObject().parent();
        const RectTransform* prt = parent ? parent->getComponent<RectTransform>() : nullptr;
        if (prt) {
            // Zero time, because scroll views inside the content may already have had their late
            // pass with this frame's dt and would otherwise advance twice.
            place(content->gameObject(), prt->rect(), prt->outputMatrix(), scale, 0.0f);
            placed = true;
        }
    }
    scroll->reportPosition();
    return placed;
}

// The same steps as place(), parents before children, a scroll view's late pass once its
// subtree is placed. An element whose inputs (its own fields, its Transform, its parent's rect
// and frame) are as when it was last placed would come out the same again: it is left as it is,
// which spares most of a HUD every frame. Layout groups arrange their children every time; what
// they change marks the child. Content a late pass moves is placed again whole, and marked by
// the scroll view for the next frame.
void UILayout::placeTree(UITree& tree, float scale, float dt) {
    const std::vector<UITree::Node>& nodes = tree.nodes();
    UITree::Placed& placed = tree.placed_;
    const RectTransform& root = *nodes[0].rect;
    // A changed tree makes the values stored per node index meaningless, and a changed scale has
    // to reach each element, so either one forces a full placement.
    const bool all = placed.version != tree.version() || !sameBits(placed.scale, scale);
    thread_local std::vector<const UIRect*> rects;
    thread_local std::vector<const mat4*> frames;
    thread_local std::vector<std::uint8_t> moved;  // the element's rect or frame differs from last time
    rects.resize(nodes.size());
    frames.resize(nodes.size());
    moved.resize(nodes.size());
    // Sized before the loop and not resized in it, because frames keeps pointers into this array.
    if (all) placed.bare.assign(nodes.size(), mat4(1.0f));
    rects[0] = &root.rect_;
    frames[0] = &root.matrix_;
    moved[0] = all || !sameBits(placed.rootRect, root.rect_) || !sameBits(placed.rootMatrix, root.matrix_);
    bool clipsMoved = false;
    const std::vector<UITree::Scroll>& scrolls = tree.scrolls();
    std::size_t late = 0;
    // Runs the late pass of each scroll view whose subtree ends at or before the given index: one
    // with end 8 runs just before node 8 is placed. It stops at the first view still open, so the
    // scroll list has to be ordered by end.
    const auto lateUpTo = [&](std::size_t end) {
        for (; late < scrolls.size() && static_cast<std::size_t>(scrolls[late].end) <= end; ++late) {
            const UITree::Node& view = nodes[static_cast<std::size_t>(scrolls[late].node)];
            if (scrollLate(*view.object, view.rect, scale, dt)) clipsMoved = true;
        }
    };
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        lateUpTo(i);
        const UITree::Node& node = nodes[i];
        const auto parent = static_cast<std::size_t>(node.parent);
        if (RectTransform* rt = node.rect) {
            if (!all && !moved[parent] && !rt->inputsChanged_ && transformAsPlaced(*rt, node.object->transform())) {
                rt->laidOut_ = true;  // all a placement would change
                // Lets the children be skipped in turn.
                moved[i] = 0;
            } else {
                // Copied first, since placeRect() overwrites the rect it is later compared with.
                const UIRect before = rt->rect_;
                placeRect(*rt, *rects[parent]);
                const bool remade = placeMatrix(*rt, *frames[parent]);
                rt->canvasScale_ = scale;
                rt->inputsChanged_ = false;
                moved[i] = all || remade || !sameBits(before, rt->rect_);
                // Only movement of masking elements counts here, as the others do not alter a clip
                // rect.
                clipsMoved = clipsMoved || (moved[i] && node.masks);
            }
            // Follows the placement because it needs this element's final rect, and runs for
            // skipped elements too, since a child's preferred size can change while the group
            // stays put.
            if (node.group) arrangeChildren(*node.object, *rt, true);
            rects[i] = &rt->rect_;
            frames[i] = &rt->matrix_;
        } else {
            const mat4 frame = *frames[parent] * localMatrix(node.object->transform());
            // The parent's flag is included because its rect can change while its frame does not,
            // and that rect is passed on to the children.
            moved[i] = all || moved[parent] || !sameBits(frame, placed.bare[i]);
            placed.bare[i] = frame;
            rects[i] = rects[parent];
            frames[i] = &placed.bare[i];
        }
    }
    lateUpTo(nodes.size());
    placed.version = tree.version();
    placed.scale = scale;
    placed.rootRect = root.rect_;
    placed.rootMatrix = root.matrix_;
    // A counter that hitsStamp() hands out, so a holder of earlier hit targets can tell that their
    // clip rects are out of date.
    if (all || clipsMoved) ++placed.clips;
}

void UILayout::layout(Canvas& canvas, vec2 screen, UIBuildContext& context, float unscaledDt) {
    GameObject& root = canvas.gameObject();
    auto* rt = root.getComponent<RectTransform>();
    if (!rt) return;
    mat4 m(1.0f);
    float scale = 1.0f;
    if (canvas.renderMode() == CanvasRenderMode::ScreenSpace) {
        scale = canvas.scaleFactorFor(screen);
        // The root is laid out in canvas units: 1920 by 1080 pixels at scale 1.5 gives 1280 by
        // 720.
        const vec2 size = screen / scale;
        rt->anchorMin_ = rt->anchorMax_ = vec2(0.0f);
        rt->sizeDelta_ = size;
        rt->parentSize_ = size;
        // The origin sits at the pivot. With pivot 0.5 that is pixel 960 of 1920, and the local
        // range of -640 to 640 times 1.5 covers 0 to 1920.
        const vec2 origin = screen * rt->pivot_;
        root.transform().setLocalPosition(vec3(origin, 0.0f));
        root.transform().setLocalRotation(quat(1, 0, 0, 0));
        root.transform().setLocalScale(vec3(scale, scale, 1.0f));
        // Built from the screen alone, so the Transforms of objects above a screen canvas do not
        // affect it.
        m = glm::translate(mat4(1.0f), vec3(origin, 0.0f)) * glm::scale(mat4(1.0f), vec3(scale, scale, 1.0f));
    } else {
        m = root.transform().localToWorld();
    }
    canvas.scaleFactor_ = scale;
    // Set before measuring, because Text puts this scale into its style and would otherwise
    // measure for another one.
    context.pixelsPerUnit = scale;
    // Comes before the calls that pass true for kept: they read the looked-up components without a
    // check of their own.
    canvas.tree_.refresh(root);
    const std::vector<UITree::Node>& nodes = canvas.tree_.nodes();
    for (int i : canvas.tree_.measured()) {
        const UITree::Node& node = nodes[static_cast<std::size_t>(i)];
        if (preferredSizeRead(node, nodes)) measureElement(*node.object, node.rect, true, context);
    }
    rt->rect_ = {-rt->pivot_ * rt->sizeDelta_, rt->sizeDelta_};
    rt->matrix_ = m;
    rt->matrixInputs_.valid = false;  // made here, not from a parent
    rt->canvasScale_ = scale;
    // placeTree() starts at node 1, so the root's children are arranged here, once its rect is
    // set.
    arrangeChildren(root, *rt, true);
    placeTree(canvas.tree_, scale, unscaledDt);
}

// The state goes in as inherited from the parent and comes out as the children should inherit it.
// A null list skips the quads and null hits skip the pointer targets.
void UILayout::drawElement(GameObject& o, RectTransform* rt, bool kept, DrawState& state, UIDrawList* list,
                           std::vector<UIHitTarget>* hits, UIBuildContext& context, float dt, float udt) {
    const CanvasGroup* group = rt ? ifEnabled(partsOf(*rt, kept).canvasGroup) : enabledComponent<CanvasGroup>(o);
    if (group) state.alpha = (group->ignoreParentGroups() ? 1.0f : state.alpha) * group->alpha();
    if (!rt) return;
    const UIParts& parts = partsOf(*rt, kept);
    const Mask* mask = ifEnabled(parts.mask);
    for (Graphic* graphic : graphicsOf(*rt, kept)) {
        if (!graphic->enabled()) continue;
        // Fades advance even when nothing is drawn, so a hidden or headless element still reaches
        // its final alpha.
        graphic->tickFade(dt, udt);
        if (list && !(mask && !mask->showMaskGraphic) && state.alpha > 0.0f) {
            UIMeshBuilder mesh(*list, rt->outputMatrix(), vec4(1.0f, 1.0f, 1.0f, state.alpha), graphic->mainTexture(),
                               state.clipped, state.clip);
            graphic->populate(mesh, *rt, context);
        }
        // Hit targets do not depend on alpha, so a fully transparent graphic can still take
        // pointer events.
        if (hits && graphic->raycastTarget()) hits->push_back({graphic, rt, state.clipped, state.clip});
    }
    // Applied after the element's own graphics, which are therefore cut by the masks above it but
    // not by its own.
    if (mask || ifEnabled(parts.rectMask)) {
        const UIRect own = rt->screenRect();
        state.clip = state.clipped ? state.clip.intersect(own) : own;
        state.clipped = true;
    }
}

void UILayout::drawTree(const UITree& tree, UIDrawList* list, std::vector<UIHitTarget>* hits,
                        UIBuildContext& context, float dt, float udt) {
    const std::vector<UITree::Node>& nodes = tree.nodes();
    thread_local std::vector<DrawState> states;
    states.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UITree::Node& node = nodes[i];
        // Each node works on a copy of its parent's finished state, so siblings do not affect one
        // another.
        DrawState state = node.parent < 0 ? DrawState{} : states[static_cast<std::size_t>(node.parent)];
        drawElement(*node.object, node.rect, true, state, list, hits, context, dt, udt);
        states[i] = state;
    }
}

void UILayout::drawCanvas(Canvas& canvas, UIDrawList* list, std::vector<UIHitTarget>* hits, UIBuildContext& context,
                          float dt, float udt) {
    // Refreshed again because objects or components may have changed since layout(), and the walk
    // uses the kept lookups.
    canvas.tree_.refresh(canvas.gameObject());
    drawTree(canvas.tree_, list, hits, context, dt, udt);
}

// Returns false, leaving both outputs untouched, while the tree has changed since its last
// placement. Otherwise the pair of numbers identifies the element list and the state of its clip
// rects.
bool UILayout::hitsStamp(const Canvas& canvas, std::uint64_t& lists, std::uint64_t& clips) {
    const UITree& tree = canvas.tree_;
    if (tree.placed_.version != tree.version()) return false;
    lists = tree.version();
    clips = tree.placed_.clips;
    return true;
}

void UILayout::build(Canvas& canvas, UIDrawList* list, std::vector<UIHitTarget>& hits, UIBuildContext& context,
                     float dt, float udt) {
    const bool worldSpace = canvas.renderMode() == CanvasRenderMode::WorldSpace;
    context.pixelsPerUnit = canvas.scaleFactor();
    // Without a draw list the walk still advances fades and gathers hit targets, but records no
    // layer.
    if (!list) {
        drawCanvas(canvas, nullptr, worldSpace ? nullptr : &hits, context, dt, udt);
        return;
    }
    UIDrawList& quads = *list;
    UIDrawLayer layer;
    layer.worldSpace = worldSpace;
    layer.sortOrder = canvas.sortOrder();
    layer.objectLayer = canvas.gameObject().layer();
    if (layer.worldSpace) layer.frame = canvas.transform().localToWorld();
    layer.firstQuad = quads.quads.size();
    // World-space canvases are not hit by screen pointers.
    drawCanvas(canvas, &quads, layer.worldSpace ? nullptr : &hits, context, dt, udt);
    // The layer owns the run of quads added by the walk: from 120 quads before to 150 after, it
    // starts at 120 and holds 30. Nothing else may append to the list in between.
    layer.quadCount = quads.quads.size() - layer.firstQuad;
    quads.layers.push_back(layer);
}

}  // namespace engine
