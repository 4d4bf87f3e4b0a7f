/*
 * Lists what a player can see on the screen-space canvases and writes it as JSON. dumpVisibleUI()
 * starts a depth-first walk at each root canvas, and the walk hands alpha, raycast permission and
 * clip rect down to the children. It reads rects and colours already stored on the elements, so a
 * layout must have run first.
 */
#include "platform/ui/UIDump.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Looks only at the component's own switch; the walk itself leaves out inactive objects.
template <class T> const T* enabledOn(const GameObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// A canvas below another enabled canvas is reached by that canvas's walk, so starting there too
// would list its elements twice.
bool isRootCanvas(const Canvas& c) {
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent()) {
        if (const Canvas* above = o->getComponent<Canvas>(); above && above->enabled()) return false;
    }
    return true;
}

// A control of its own: pointer handlers on this object, interactable, not blocked by a group.
bool clickable(const GameObject& o, bool raycastsAllowed) {
    if (!raycastsAllowed) return false;
    bool handler = false;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        // One selectable that is not interactable rules the whole object out, even when a handler
        // was found before it.
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && !s->isInteractable()) return false;
        if (dynamic_cast<const PointerDownHandler*>(c.get()) || dynamic_cast<const PointerClickHandler*>(c.get()) ||
            dynamic_cast<const PointerUpHandler*>(c.get())) {
            handler = true;
        }
    }
    return handler;
}

struct Walker {
    vec2 screen;
    std::vector<UIDumpEntry>& out;

    // The inherited values are passed by copy, so what one element changes reaches its own subtree
    // but not its siblings.
    void visit(const GameObject& o, float alpha, bool raycasts, bool clipped, UIRect clip) {
        if (const CanvasGroup* g = enabledOn<CanvasGroup>(o)) {
            // Group alphas multiply: 0.5 inside 0.5 gives 0.25, while a group that ignores its
            // parents starts again from 1 and gives 0.5.
            alpha = (g->ignoreParentGroups() ? 1.0f : alpha) * g->alpha();
            // Permission is only ever taken away on the way down.
            if (!g->blocksRaycasts()) raycasts = false;
        }
        if (const RectTransform* rt = o.getComponent<RectTransform>()) {
            const UIRect r = rt->screenRect();
            const Mask* mask = enabledOn<Mask>(o);
            float graphicAlpha = 0.0f;
            bool anyGraphic = false;
            for (const auto& c : o.components()) {
                auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->enabled()) continue;
                if (mask && !mask->showMaskGraphic) continue;
                anyGraphic = true;
                // The most opaque graphic decides, since one visible graphic is enough to show the
                // element.
                graphicAlpha = std::max(graphicAlpha, g->drawColour().a);
            }
            const UIRect seen = clipped ? r.intersect(clip) : r;
            const bool shown = anyGraphic && alpha * graphicAlpha > 0.0f && r.size.x > 0.0f && r.size.y > 0.0f &&
                               seen.size.x > 0.0f && seen.size.y > 0.0f;
            const bool control = clickable(o, raycasts);
            // A control without a visible graphic, such as a bare hit area, is listed too, as long
            // as its groups are not transparent and part of it is inside the clip.
            if (shown || (control && alpha > 0.0f && seen.size.x > 0.0f && seen.size.y > 0.0f)) {
                UIDumpEntry e;
                e.path = o.path();
                // Flips y from bottom-up to top-down: on a screen 1080 high, a rect from y 100 to
                // 150 becomes 930 to 980. The old top edge gives the smaller value, so max() comes
                // first.
                e.rect = {r.min.x, screen.y - r.max().y, r.max().x, screen.y - r.min.y};
                e.clickable = control;
                if (const Text* t = enabledOn<Text>(o)) {
                    e.hasText = true;
                    e.text = t->text();
                }
                out.push_back(std::move(e));
            }
            // Narrowed after the element's own entry, so a mask limits its children and not
            // itself.
            if (mask || enabledOn<RectMask2D>(o)) {
                clip = clipped ? clip.intersect(r) : r;
                clipped = true;
            }
        }
        for (const auto& child : o.children()) {
            if (child->activeInHierarchy()) visit(*child, alpha, raycasts, clipped, clip);
        }
    }
};

}  // namespace

std::vector<UIDumpEntry> dumpVisibleUI(vec2 screenPixels) {
    std::vector<UIDumpEntry> out;
    Walker walker{screenPixels, out};
    for (const Canvas* c : Canvas::enabledCanvases()) {
        if (!c->isActiveAndEnabled() || !isRootCanvas(*c) || c->renderMode() == CanvasRenderMode::WorldSpace) continue;
        walker.visit(c->gameObject(), 1.0f, true, false, UIRect{});
    }
    return out;
}

std::string uiDumpJson(const std::vector<UIDumpEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const UIDumpEntry& e : entries) {
        nlohmann::json item{{"path", e.path},
                            {"rect", {e.rect.x, e.rect.y, e.rect.z, e.rect.w}},
                            {"clickable", e.clickable}};
        // Left out for elements without a Text, which keeps an empty label distinct from no label.
        if (e.hasText) item["text"] = e.text;
        list.push_back(std::move(item));
    }
    return list.dump(1);
}

}  // namespace engine
