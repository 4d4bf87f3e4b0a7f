#include "content/ui/MinimapBuilder.h"

#include "shared/UIBuild.h"
#include "navigation/VXMinimap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureOwner.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPolylineDrawer.h"

using namespace engine;

namespace content::ui {
namespace {

// The map picture covers the terrain, x -9750 .. 9450 and z -7350 .. 7050, in 1280 x 960 pixels.
constexpr vec2 kTerrainOrigin{-9750.0f, -7350.0f};
constexpr vec2 kTerrainSize{19200.0f, 14400.0f};
// The map element keeps the picture's 4:3 so that a square UV window shows the world undistorted:
// 0.3 of the picture over 1024 x 768 pixels is 5.625 m a pixel both ways.
constexpr vec2 kMapElement{1024.0f, 768.0f};
constexpr float kMapScale = 0.3f;

TextureId mapTexture(TextureOwner& owner) {
    const auto file = Resources::locate("world/map.png");
    if (!file) {
        Log::error("minimap: world/map.png not found");
        return kWhiteTexture;
    }
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return kWhiteTexture;
    // Where nothing is drawn the picture is never looked at: decoding it is a good part of a load.
    auto image = rs->drawsNothing() ? std::optional<Image>(std::in_place, 1, 1, glm::u8vec4{255, 255, 255, 255})
                                    : loadImageFile(file->string());
    if (!image) return kWhiteTexture;
    return rs->uiTextureId(owner.adopt(rs->world().createTexture(std::move(*image))));
}

}  // namespace

void buildMinimap(VXMinimap& minimap, GameObject& corner) {
    UIImage* frame = shared::uibuild::panel(&corner, "Reference", {0.5f, 0.5f}, {0, 0}, {220, 180}, {0.05f, 0.06f, 0.08f, 0.9f});
    frame->setRaycastTarget(true);  // a press on the map is a press on the HUD: the camera leaves it alone
    GameObject* ref = &frame->gameObject();
    ref->addComponent<RectMask2D>();
    if (auto* r = ref->getComponent<RectTransform>()) r->stretch(0.0f);

    GameObject* mapObject = &shared::uibuild::rect(ref, "Map", {0.5f, 0.5f}, {0, 0}, kMapElement)->gameObject();
    auto* map = mapObject->addComponent<RawImage>();
    // The picture goes with the scene, so a return to the garage makes it anew. Its owner sits on the
    // canvas's root: the HUD under it stays inactive in the garage, and an object that never woke is
    // not told when it goes.
    Transform* root = &corner.transform();
    while (root->parent()) root = root->parent();
    map->setTexture(mapTexture(*root->gameObject().addComponent<TextureOwner>()));
    map->setRaycastTarget(false);

    // The route's container: its origin sits at the picture's UV origin as the window moves.
    RectTransform* line = shared::uibuild::rect(ref, "Route", {0.5f, 0.5f}, {0, 0}, {1, 1});
    line->setPivot(vec2(0.0f));
    auto* drawer = line->gameObject().addComponent<UIPolylineDrawer>();
    drawer->setColour({0.15f, 0.45f, 1.0f, 1.0f});
    drawer->setThickness(4.0f);

    GameObject* arrow = &shared::uibuild::rect(ref, "Arrow", {0.5f, 0.5f}, {0, 0}, {1, 1})->gameObject();
    shared::uibuild::panel(arrow, "Body", {0.5f, 0.5f}, {0, -2}, {10, 16}, {0.95f, 0.62f, 0.12f, 1.0f})->setRaycastTarget(false);
    shared::uibuild::panel(arrow, "Tip", {0.5f, 0.5f}, {0, 8}, {5, 6}, {1.0f, 1.0f, 1.0f, 1.0f})->setRaycastTarget(false);

    minimap.reference = ref;
    minimap.referenceRect = ref->getComponent<RectTransform>();
    minimap.map = map;
    minimap.arrow = arrow;
    minimap.lineRendererRect = line;
    minimap.lineRenderer = drawer;
    minimap.MenuBottomLeft = &corner;
    minimap.terrainSize = kTerrainSize;
    minimap.uvPixels = kMapElement / kMapScale;
    minimap.posX = minimap.posY = kMapScale * 0.5f;
    minimap.gpsSum = -kTerrainOrigin - kTerrainSize * (kMapScale * 0.5f);
    minimap.sum = minimap.gpsSum;
    minimap.pathOrigin = -kTerrainOrigin;
    minimap.pathScale = kTerrainSize.x / minimap.uvPixels.x;
}

}  // namespace content::ui
