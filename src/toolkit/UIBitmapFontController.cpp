/*
 * Turns a character into an active image object, reusing the controller's first child when it has
 * one and creating a child otherwise. The result stays a child here, so the caller has to reparent
 * it before asking for the next character, or the same object may be handed out again.
 */
#include "toolkit/UIBitmapFontController.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

using namespace engine;

GameObject* UIBitmapFontController::GetSprite(char16_t character, int fontIndex, vec4 color) {
    if (fontIndex < 0 || fontIndex >= static_cast<int>(fonts.size())) return nullptr;
    FontType& font = fonts[static_cast<std::size_t>(fontIndex)];
    // A font's lookup table is built on the first request that needs it.
    if (!font.built) font.CreateDictionary();
    const auto it = font.dict.find(character);
    if (it == font.dict.end()) return nullptr;
    GameObject* o = nullptr;
    if (transform().childCount() > 0) {
        o = &transform().child(0)->gameObject();
    } else {
        o = world().createObject("Char", &transform());
        o->addComponent<RectTransform>();
        ++created;
    }
    auto* image = o->getComponent<UIImage>();
    if (!image) image = o->addComponent<UIImage>();
    image->setRaycastTarget(false);
    image->setSprite(it->second);
    image->setColour(color);
    if (auto* rt = o->getComponent<RectTransform>()) {
        const Sprite& s = it->second;
        // The sprite's pivot is in pixels and the transform wants a fraction of the size: a pivot
        // of (8, 4) in a 16 by 16 sprite becomes (0.5, 0.25).
        rt->setPivot(s.pivot / s.rect.size);
        rt->setSizeDelta(s.rect.size);
    }
    o->setActive(true);
    return o;
}

std::vector<std::string> UIBitmapFontController::GetFontNames() const {
    std::vector<std::string> names;
    for (const FontType& f : fonts) names.push_back(f.fontName);
    return names;
}
