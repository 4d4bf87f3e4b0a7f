#include "platform/ui/UISystem.h"

#include "platform/core/Engine.h"
#include "platform/core/FrameCosts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/MonospaceTextLayout.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
UISystem* gCurrent = nullptr;

bool isRootCanvas(const Canvas& c) {
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent()) {
        if (const Canvas* above = o->getComponent<Canvas>(); above && above->enabled()) return false;
    }
    return true;
}
}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), previous_(gCurrent), text_(std::make_unique<MonospaceTextLayout>()) {
    gCurrent = this;
    engine_.addSystem(this, 80);
}

UISystem::~UISystem() {
    engine_.removeSystem(this);
    if (gCurrent == this) gCurrent = previous_;
}

UISystem* UISystem::current() { return gCurrent; }

void UISystem::setTextEngine(std::unique_ptr<TextLayoutEngine> engine) {
    text_ = engine ? std::move(engine) : std::make_unique<MonospaceTextLayout>();
}

void UISystem::frameStart() {
    CostScope cost(CostKind::UI);
    EventSystem* events = EventSystem::current();
    if (!events) return;
    if (input_) events->feed(*input_);
    events->process(*this);
}

void UISystem::render() {
    CostScope cost(CostKind::UI);
    const Time& t = engine_.time();
    build(t.deltaTime, t.unscaledDeltaTime);
}

void UISystem::build(float dt, float udt) {
    // Without quads a world-space canvas only runs fades (see below): with none running anywhere
    // it would do nothing at all.
    const bool worldSpaceIdle = !buildsDrawList_ && Graphic::runningFades() == 0;
    order_.clear();
    for (Canvas* c : Canvas::enabledCanvases()) {
        if (worldSpaceIdle && c->renderMode() == CanvasRenderMode::WorldSpace) continue;
        if (c->isActiveAndEnabled() && isRootCanvas(*c)) order_.push_back(c);
    }
    // Screen canvases by sort order, then world-space ones; ties keep their enabling order. An
    // insertion sort: stable, allocates nothing, and the list is nearly in order already.
    const auto before = [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode() == CanvasRenderMode::WorldSpace;
        const bool bw = b->renderMode() == CanvasRenderMode::WorldSpace;
        if (aw != bw) return !aw;
        return a->sortOrder() < b->sortOrder();
    };
    for (std::size_t i = 1; i < order_.size(); ++i) {
        Canvas* c = order_[i];
        std::size_t j = i;
        for (; j > 0 && before(c, order_[j - 1]); --j) order_[j] = order_[j - 1];
        order_[j] = c;
    }
    list_.clear();
    list_.screenSize = screen_;
    UIBuildContext context{*text_, 1.0f};
    if (buildsDrawList_) {
        hitsKept_ = false;
        hits_.clear();
        for (Canvas* c : order_) {
            UILayout::layout(*c, screen_, context, udt);
            UILayout::build(*c, &list_, hits_, context, dt, udt);
        }
        return;
    }
    // A world-space canvas's layout only feeds its quads (pointers and the dump never see it):
    // with no quads to build, its fades still run but it is not laid out. Canvases do not reach
    // into each other, so all layouts may run before the draw passes.
    for (Canvas* c : order_) {
        if (c->renderMode() == CanvasRenderMode::ScreenSpace) UILayout::layout(*c, screen_, context, udt);
    }
    if (hitsStillHold()) return;
    hits_.clear();
    for (Canvas* c : order_) UILayout::build(*c, nullptr, hits_, context, dt, udt);
}

bool UISystem::hitsStillHold() {
    stamps_.clear();
    bool kept = true;
    for (const Canvas* c : order_) {
        if (c->renderMode() == CanvasRenderMode::WorldSpace) continue;
        HitsStamp s{c, 0, 0};
        kept = UILayout::hitsStamp(*c, s.lists, s.clips) && kept;
        stamps_.push_back(s);
    }
    const std::uint64_t raycasts = Graphic::raycastTargetVersion();
    const bool hold = kept && hitsKept_ && Graphic::runningFades() == 0 && raycasts == hitsRaycastVersion_ &&
                      stamps_ == hitsFrom_;
    hitsKept_ = kept;
    hitsRaycastVersion_ = raycasts;
    hitsFrom_.swap(stamps_);
    return hold;
}

GameObject* UISystem::raycast(vec2 pixel) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        RectTransform* rt = it->rect.get();
        if (!g || !rt || !g->isActiveAndEnabled() || !g->raycastTarget()) continue;
        if (it->clipped && !it->clip.contains(pixel)) continue;
        if (!rt->containsScreenPoint(pixel)) continue;
        if (!CanvasGroup::allowsRaycasts(g->gameObject())) continue;
        return &g->gameObject();
    }
    return nullptr;
}

}  // namespace engine
