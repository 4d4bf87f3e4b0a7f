/*
 * Shows text as rows of pooled character sprites. awake finds or adds the layout, fading and font
 * helpers; UpdateText then hands old characters back to the font controller, splits the text into
 * lines and fetches a sprite for each character. The hierarchy is this object, then rows, then
 * characters, and the colour and spacing methods walk it directly. Colour and spacing are also
 * stored, so rows built later start with the same look.
 */
#include "toolkit/UIBitmapFont.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "toolkit/UIBitmapFontController.h"
#include "toolkit/UIBitmapFontCrossFade.h"

using namespace engine;

namespace {

// The result is a view into the caller's string, which must outlive it. Text made up only of
// trimmed characters gives an empty view.
std::string_view trim(std::string_view s) {
    auto trimmed = [](char c) {
        for (char t : UIBitmapFont::charsToTrim)
            if (c == t) return true;
        return false;
    };
    while (!s.empty() && trimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && trimmed(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

UIBitmapFontController* UIBitmapFont::controller() {
    // The search runs only while the cached reference is empty.
    if (!fontController.get()) fontController = world().findObjectOfType<UIBitmapFontController>(true);
    return fontController.get();
}

void UIBitmapFont::awake() {
    // Created only when the world has no controller; texts that wake later find this one and share
    // its pool.
    if (!controller()) {
        GameObject* o = world().createObject("UIBitmapFontController");
        fontController = o->addComponent<UIBitmapFontController>();
    }
    // Each helper follows the same order: keep an assigned reference, else use a component already
    // on the object, else add one.
    if (!layoutGroup.get()) {
        auto* g = getComponent<VerticalLayoutGroup>();
        if (!g) g = gameObject().addComponent<VerticalLayoutGroup>();
        g->childForceExpandWidth = g->childForceExpandHeight = false;
        // Rows take the width of their characters, so a line stays centred on the text's place.
        g->controlChildWidth = g->controlChildHeight = true;
        g->childAlignment = UIAnchor::UpperCentre;
        layoutGroup = g;
    }
    if (!contentFilter.get()) {
        auto* f = getComponent<ContentSizeFitter>();
        if (!f) f = gameObject().addComponent<ContentSizeFitter>();
        f->horizontalFit = f->verticalFit = FitMode::PreferredSize;
        contentFilter = f;
    }
    if (!canvasGroup.get()) {
        auto* c = getComponent<CanvasGroup>();
        if (!c) c = gameObject().addComponent<CanvasGroup>();
        c->setInteractable(false);
        c->setBlocksRaycasts(false);
        c->setIgnoreParentGroups(true);
        canvasGroup = c;
    }
    if (!crossFade.get()) {
        auto* f = getComponent<UIBitmapFontCrossFade>();
        crossFade = f ? f : gameObject().addComponent<UIBitmapFontCrossFade>();
    }
}

void UIBitmapFont::UpdateText(const std::optional<std::string>& newText, bool forceUpdate) {
    // Only two equal, present strings skip the rebuild. An absent text, old or new, goes on, so
    // passing none clears the rows.
    if (!forceUpdate && (!newText || !_text || *newText == *_text)) return;
    UIBitmapFontController* fonts = controller();
    _text = newText;
    // Old characters go back to the pool, last first; rows are rebuilt.
    Transform& self = transform();
    // Runs backwards because moving a child out shortens the list; counting up would skip every
    // second entry.
    for (int r = self.childCount() - 1; r >= 0; --r) {
        Transform* row = self.child(r);
        for (int c = row->childCount() - 1; c >= 0; --c) {
            Transform* ch = row->child(c);
            ch->gameObject().setActive(false);
            // Without a controller there is no pool to return to, and the character stays under
            // its row.
            if (fonts) ch->setParent(&fonts->transform(), false);
        }
        // Detached first, so the row has left the child list before new ones are added, even if
        // destruction takes effect later.
        row->setParent(nullptr, false);
        world().destroy(&row->gameObject());
    }
    if (!newText) return;
    std::string_view all = trim(*newText);
    // Each pass makes one row. "AB\nC" finds the break at 2 and makes row "AB", then starts at 3,
    // finds no break, makes row "C" and stops. Empty text still gives one empty row, and a blank
    // line in the middle keeps its own.
    for (std::size_t from = 0;;) {
        const std::size_t lf = all.find('\n', from);
        const std::string_view line = trim(all.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from));
        GameObject* row = world().createObject("Row", &self);
        row->addComponent<RectTransform>();
        auto* h = row->addComponent<HorizontalLayoutGroup>();
        h->childForceExpandWidth = h->childForceExpandHeight = false;
        h->childAlignment = UIAnchor::UpperCentre;
        h->spacing = _spacing.x;
        for (char c : line) {
            if (!fonts) break;
            // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233, not
            // 65513. Text is read byte by byte, so a multi-byte character is looked up as several
            // codes. A null result leaves the character out.
            if (GameObject* ch = fonts->GetSprite(static_cast<char16_t>(static_cast<unsigned char>(c)), fontIndex, _color))
                ch->transform().setParent(&row->transform(), false);
        }
        if (lf == std::string_view::npos) break;
        from = lf + 1;
    }
}

void UIBitmapFont::UpdateColor(vec4 newColor) {
    if (newColor == _color) return;
    // Stored even when there are no rows, because UpdateText passes it to GetSprite for later
    // characters.
    _color = newColor;
    if (CanvasGroup* g = canvasGroup.get()) g->setAlpha(newColor.a);
    Transform& self = transform();
    for (int r = 0; r < self.childCount(); ++r)
        for (int c = 0; c < self.child(r)->childCount(); ++c)
            if (auto* img = self.child(r)->child(c)->gameObject().getComponent<UIImage>()) img->setColour(newColor);
}

void UIBitmapFont::UpdateSpacing(vec2 newSpacing) {
    // x is the gap between characters in a row, y the gap between rows. UpdateText reads the
    // stored x for each new row, while y lives on in the one vertical group.
    _spacing = newSpacing;
    if (VerticalLayoutGroup* g = layoutGroup.get()) g->spacing = newSpacing.y;
    Transform& self = transform();
    for (int r = 0; r < self.childCount(); ++r)
        if (auto* h = self.child(r)->gameObject().getComponent<HorizontalLayoutGroup>()) h->spacing = newSpacing.x;
}

void UIBitmapFont::CrossFadeColor(vec4 targetColor, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Only alpha takes time, and it runs on the canvas group, not on the single characters. _color
    // stays as it was, so characters built later do not take the target colour.
    if (useAlpha) CrossFadeAlpha(targetColor.a, duration, ignoreTimeScale);
    // The UI has no colour tween yet: the characters take the colour at once, keeping their alpha.
    Transform& self = transform();
    for (int r = 0; r < self.childCount(); ++r)
        for (int c = 0; c < self.child(r)->childCount(); ++c)
            if (auto* img = self.child(r)->child(c)->gameObject().getComponent<UIImage>())
                img->setColour({targetColor.r, targetColor.g, targetColor.b, img->colour().a});
}

void UIBitmapFont::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The fade helper is set in awake; until then this call does nothing.
    if (UIBitmapFontCrossFade* f = crossFade.get()) f->CrossFadeAlpha(canvasGroup.get(), alpha, duration, ignoreTimeScale);
}
