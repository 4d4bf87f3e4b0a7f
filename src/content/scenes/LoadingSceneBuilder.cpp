/*
 * Builds the loading screen in the engine's current world: the bitmap fonts first, then the
 * VXLoadingScene component, then the canvas with its widgets. The widgets are plain UI objects
 * until the end, when the bar, the featured picture and both texts are handed to the component.
 * The texts choose their font by its index in the controller's list, so the fonts and the texts
 * have to be changed together.
 */
#include "content/scenes/LoadingSceneBuilder.h"

#include "platform/render/TextureOwner.h"
#include "shared/UIBuild.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "toolkit/FontType.h"
#include "toolkit/UIBitmapFont.h"
#include "toolkit/UIBitmapFontController.h"
#include "toolkit/VXLoadingScene.h"

using namespace engine;

namespace content::scenes {

namespace {

constexpr vec4 kBackground{0.03f, 0.04f, 0.06f, 1.0f};
constexpr vec4 kTrack{0.16f, 0.18f, 0.22f, 1.0f};
constexpr vec4 kFill{0.95f, 0.62f, 0.12f, 1.0f};

// The pivot is set to the anchor, so a text anchored at the bottom centre is placed by its own
// bottom centre. The caller still has to fill in the text itself.
UIBitmapFont* bitmapText(GameObject* parent, const std::string& name, vec2 anchor, vec2 position, int fontIndex) {
    RectTransform* rt = shared::uibuild::rect(parent, name, anchor, position, {10, 10});
    rt->setPivot(anchor);
    auto* text = rt->gameObject().addComponent<UIBitmapFont>();
    text->fontIndex = fontIndex;
    return text;
}

}  // namespace

void buildLoadingScene(Scene&) {
    World& w = engine::world();
    GameObject* fontObject = w.createObject("UIBitmapFontController");
    auto* fonts = fontObject->addComponent<UIBitmapFontController>();
    auto* atlases = fontObject->addComponent<TextureOwner>();  // the atlases go with the scene
    // Index 0 is used by the percentage and index 1 by the version text; a font inserted before
    // them would shift both.
    fonts->fonts.push_back(makeBitmapFontFromTTF("Sans", 30, *atlases));
    fonts->fonts.push_back(makeBitmapFontFromTTF("Sans Small", 18, *atlases));

    GameObject* loading = w.createObject("Loading");
    auto* scene = loading->addComponent<VXLoadingScene>();

    GameObject* ui = shared::uibuild::canvas("Canvas");
    shared::uibuild::fill(ui, "Background")->gameObject().addComponent<UIImage>()->setColour(kBackground);

    UIImage* featured = shared::uibuild::panel(ui, "FeaturedGame", {0.5f, 0.5f}, {0, 60}, {640, 320}, vec4(1.0f));
    // The click handler holds a Ref and checks it, so a click after the component is gone does
    // nothing.
    Ref<VXLoadingScene> owner(scene);
    featured->gameObject().addComponent<Button>()->onClick().addListener([owner] {
        if (VXLoadingScene* s = owner.get()) s->OpenFeatured();
    });

    GameObject* track = &shared::uibuild::panel(ui, "Bar", {0.5f, 0.0f}, {0, 110}, {840, 26}, kTrack)->gameObject();
    // 832 by 18 centred in the 840 by 26 track leaves a rim of 4 on each side.
    UIImage* bar = shared::uibuild::panel(track, "Fill", {0.5f, 0.5f}, {0, 0}, {832, 18}, kFill);
    bar->setType(ImageType::Filled);
    bar->setFillMethod(FillMethod::Horizontal);
    bar->setFillOrigin(0);
    bar->setFillAmount(0.0f);
    bar->setRaycastTarget(false);

    scene->imageBar = bar;
    scene->featuredGame = featured;
    scene->percentage = bitmapText(ui, "Percentage", {0.5f, 0.0f}, {0, 150}, 0);
    scene->versionText = bitmapText(ui, "Version", {0.5f, 0.0f}, {0, 40}, 1);
}

}  // namespace content::scenes
