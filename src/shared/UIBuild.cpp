/*
 * Creates the game objects behind a screen, each helper resting on a simpler one: button builds on
 * panel and label, and both of those on rect, so anchor, position and size mean the same in all of
 * them. canvas makes the root that the others take as parent. They return the component just
 * added, and the caller adjusts it further through that pointer.
 */
#include "shared/UIBuild.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

using namespace engine;

namespace shared::uibuild {

// The static is built on the first call and shared from then on, so the returned reference stays
// valid for the whole run.
const Look& look() {
    static const Look l;
    return l;
}

GameObject* canvas(const std::string& name, int sortOrder) {
    World& w = world();
    // Created only when no event system is current, so a second canvas reuses the first one's.
    if (!EventSystem::current()) w.createObject("EventSystem")->addComponent<EventSystem>();
    GameObject* root = w.createObject(name);
    auto* c = root->addComponent<Canvas>();
    c->setReferenceResolution(kReference);
    c->setSortOrder(sortOrder);
    return root;
}

RectTransform* rect(GameObject* parent, const std::string& name, vec2 anchor, vec2 position, vec2 size) {
    GameObject* o = world().createObject(name, &parent->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->place(anchor, position, size);
    return rt;
}

RectTransform* fill(GameObject* parent, const std::string& name, float inset) {
    GameObject* o = world().createObject(name, &parent->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->stretch(inset);
    return rt;
}

UIImage* panel(GameObject* parent, const std::string& name, vec2 anchor, vec2 position, vec2 size, vec4 colour) {
    RectTransform* rt = rect(parent, name, anchor, position, size);
    auto* image = rt->gameObject().addComponent<UIImage>();
    image->setColour(colour);
    return image;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, vec2 anchor,
            vec2 position, vec2 size, UIAnchor alignment) {
    RectTransform* rt = rect(parent, name, anchor, position, size);
    auto* t = rt->gameObject().addComponent<Text>();
    t->setText(text);
    t->setFontSize(fontSize);
    t->setAlignment(alignment);
    t->setColour(look().text);
    return t;
}

Button* button(GameObject* parent, const std::string& name, const std::string& text, vec2 anchor, vec2 position,
               vec2 size, std::function<void()> onClick) {
    UIImage* background = panel(parent, name, anchor, position, size, look().button);
    auto* b = background->gameObject().addComponent<Button>();
    // The font follows the button's height: 50 units high gives 50 x 0.42 = 21.
    Text* t = label(&background->gameObject(), "Text", text, size.y * 0.42f, {0.5f, 0.5f}, {0, 0}, size);
    // label has already applied the light text colour, so the dark one must be set after it.
    t->setColour(look().buttonText);
    // An empty std::function throws when called, so it is not added as a listener.
    if (onClick) b->onClick().addListener(std::move(onClick));
    return b;
}

}  // namespace shared::uibuild
