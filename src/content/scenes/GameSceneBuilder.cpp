/*
 * Builds the whole game scene in one pass: world, sky, traffic and parking spots, then the garage
 * menu, the driving HUD and the pop-up panels, and last the links between them. The world parts
 * come first because traffic, weather and the controllers are handed pointers to them. Positions
 * of the parking spots and of the garage viewpoint come from world/places.json, and missing data
 * leaves a scene that still builds with fewer parts. Panels are created first and given to
 * GameController and MenuController at the end, so click handlers hold a Ref to the controller and
 * call it only when pressed. Sibling order decides what covers what on screen, so the order of
 * creation matters in the UI half.
 */
#include "content/scenes/GameSceneBuilder.h"

#include "content/ui/PlayerPanel.h"

#include "controls/camera/DrivingCamera.h"
#include "gameplay/parking/AnimHudEndMission.h"
#include "gameplay/parking/ParkingWiring.h"

#include <nlohmann/json.hpp>

#include "content/scenes/SkyObjects.h"
#include "content/scenes/TrafficSceneBuilder.h"
#include "content/ui/CityWelcomeBuilder.h"
#include "content/ui/DrivingInstruments.h"
#include "content/ui/MinimapBuilder.h"
#include "content/ui/SettingsPanels.h"
#include "content/ui/TimeWeatherPanel.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyWeather.h"
#include "shared/Layers.h"
#include "shared/UIBuild.h"
#include "content/vehicles/VehicleContent.h"
#include "content/world/WorldContent.h"
#include "controls/AxisButtonsControler.h"
#include "controls/ControlModeController.h"
#include "gameplay/DrivingSetup.h"
#include "controls/camera/RotateObject.h"
#include "controls/camera/VehicleCameraController.h"
#include "gameplay/DescriptionController.h"
#include "gameplay/GameController.h"
#include "gameplay/HUDMissionsDropdownButtons.h"
#include "gameplay/MissionRowHighlight.h"
#include "gameplay/EndMissionSummary.h"
#include "gameplay/HUDPause.h"
#include "gameplay/HUDTruckReload.h"
#include "gameplay/MenuController.h"
#include "gameplay/ParkingEditor.h"
#include "gameplay/PlayControl.h"
#include "gameplay/SetupMissionsByTruck.h"
#include "gameplay/TruckCatalogue.h"
#include "gameplay/VXGameManager.h"
#include "gameplay/VXMenuItemButton.h"
#include "navigation/NavigationSceneBuilder.h"
#include "navigation/PathFinder.h"
#include "navigation/VXMinimap.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Templates.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/Image.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "platform/render/TextureOwner.h"
#include "platform/sky/SkyTimeKeeper.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "sound/MenuSFX.h"
#include "content/sound/RadioPanel.h"
#include "content/sound/SoundSettingsRows.h"
#include "platform/audio/AudioSource.h"
#include "toolkit/UIBitmapFont.h"
#include "toolkit/UIBitmapFontController.h"
#include "toolkit/VXTools.h"
#include "traffic/TrafficSystem.h"
#include "truck/DieselControl.h"
#include "weather/HUDWeatherChange.h"
#include "world/WorldSceneBuilder.h"
#include "world/VXScenarioConstructor.h"

using namespace engine;
using nlohmann::json;

namespace content::scenes {
namespace {

// Each name is used as the row's object name, as its button text and as the tail of its panel
// name, such as "DescriptionBERLIN", so a change of spelling here changes those three together.
const char* const kStations[] = {"BERLIN", "GRAZ",      "MILAN",  "MUNICH", "NUREMBERG", "PRAGUE",
                                 "SALZBURGH", "VENICE", "VIENNA", "ZURICH", "PARIS"};
// CargoTypeImages gets one entry per name in this order, also when a picture fails to load.
// Reordering or inserting names moves the pictures to other indices.
const char* const kCargoPictures[] = {"Caixas", "Carro", "Construcao", "Container", "Diesel",
                                      "Fire",   "Tractor", "Trash",    "Wood"};

const vec4 kAccent{0.95f, 0.62f, 0.12f, 1.0f};
const vec4 kDark{0.06f, 0.08f, 0.11f, 0.86f};
const vec4 kRow{0.14f, 0.17f, 0.22f, 0.95f};
const vec4 kPickedRow{0.2f, 0.34f, 0.5f, 1.0f};

// Gives the fallback for an absent key (null), for a value that is not an array and for a length
// other than 3. The three elements must be numbers, since get<float> throws on another JSON type.
vec3 readVec3(const json& j, vec3 fallback = vec3(0.0f)) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Returns nullopt when the file is missing or cannot be decoded. The texture is adopted by owner,
// so the sprite is usable only while that component keeps it. Without a render system the sprite
// has its sizes but no texture id.
std::optional<Sprite> cargoPicture(const std::string& name, TextureOwner& owner) {
    const std::string resource = "Pictures/Cargo/" + name + ".png";
    const auto file = Resources::locate(resource);
    if (!file) {
        Log::error("game scene: cargo picture " + resource + " not found");
        return std::nullopt;
    }
    auto image = loadImageFile(file->string());
    if (!image) return std::nullopt;
    Sprite s;
    // The size has to be read before the image is moved into createTexture below. Rect and pivot
    // are in pixels: a 300 by 200 picture gets the full 300 by 200 rect and the pivot (150, 100).
    s.textureSize = {static_cast<float>(image->width), static_cast<float>(image->height)};
    s.rect = UIRect{vec2(0.0f), s.textureSize};
    s.pivot = s.textureSize * 0.5f;
    if (RenderSystem* rs = RenderSystem::current())
        s.texture = rs->uiTextureId(owner.adopt(rs->world().createTexture(std::move(*image))));
    return s;
}

// The panel is switched off only after its title is in place. The child name "Title" matters,
// because buildGameScene later finds the pause title by it.
GameObject* hiddenPanel(GameObject* parent, const std::string& name, const std::string& title) {
    UIImage* p = shared::uibuild::panel(parent, name, {0.5f, 0.5f}, {0, 0}, {560, 340}, kDark);
    shared::uibuild::label(&p->gameObject(), "Title", title, 30, {0.5f, 1.0f}, {0, -40}, {520, 50});
    p->gameObject().setActive(false);
    return &p->gameObject();
}

// Turns the "parking" list into one ParkingEditor object per entry, as children of the terrain so
// that they move with it. Each spot gets two trigger volumes: the lot and the smaller box inside
// "Parking Point". Without a list the parking object stays empty.
void buildParking(const json& places, GameObject& terrain, GameObject& parking) {
    const vec3 terrainAt = terrain.transform().position();
    // With the second argument false the old world position is not preserved, and the zero local
    // position then puts the parent exactly on the terrain's origin. The subtraction of terrainAt
    // below relies on this.
    parking.transform().setParent(&terrain.transform(), false);
    parking.transform().setLocalPosition(vec3(0.0f));
    const auto list = places.find("parking");
    if (list == places.end() || !list->is_array()) {
        Log::error("game scene: world/places.json has no \"parking\" list; no mission can start");
        return;
    }
    World& w = engine::world();
    for (const json& p : *list) {
        const std::string name = p.value("name", std::string());
        GameObject* spotObject = w.createObject(name, &parking.transform());
        auto* spot = spotObject->addComponent<ParkingEditor>();
        // A missing or malformed pair is logged but the spot is still built, with targetIndex left
        // at its default.
        const auto idx = p.find("targetIndex");
        if (idx != p.end() && idx->is_array() && idx->size() == 2)
            spot->targetIndex = {(*idx)[0].get<int>(), (*idx)[1].get<int>()};
        else
            Log::error("game scene: parking spot '" + name + "' has no targetIndex pair");
        spot->width = p.value("width", 1.0f);
        spot->length = p.value("length", 1.0f);
        // An absent key yields a null json, which readVec3 turns into the zero vector.
        spot->position = readVec3(p.value("position", json()));
        spot->rotation = p.value("rotation", 0);
        spot->parkingWidth = p.value("parkingWidth", 1.0f);
        spot->parkingLength = p.value("parkingLength", 1.0f);
        const vec3 spotAt = readVec3(p.value("spotPosition", json()));
        // spotPosition is a world position and the parent stands at the terrain's origin. With the
        // terrain at (1000, 0, 2000), a spot at (1010, 0, 2030) gets the local position (10, 0,
        // 30).
        spotObject->transform().setLocalPosition(spotAt - terrainAt);
        spotObject->transform().setLocalRotation(math::fromEuler({0.0f, p.value("spotYaw", 0.0f), 0.0f}));
        // First child: the lot volume; second: the box holder and start point.
        GameObject* lot = w.createObject("Parking Lot", &spotObject->transform());
        GameObject* lotCollider = w.createObject("Parking Lot Collider", &lot->transform());
        lotCollider->setLayer(shared::layers::Parking);
        auto* lotBox = lotCollider->addComponent<BoxCollider>();
        lotBox->isTrigger = true;
        GameObject* point = w.createObject("Parking Point", &spotObject->transform());
        GameObject* box = w.createObject("Parking Box", &point->transform());
        GameObject* boxVolume = w.createObject("Volume", &box->transform());
        boxVolume->setTag("Parking Point");
        boxVolume->setLayer(shared::layers::Parking);
        auto* boxCollider = boxVolume->addComponent<BoxCollider>();
        boxCollider->isTrigger = true;
        // Tall enough to take in the sensors, which ride up to 1.5 m above the road.
        boxCollider->center = {0.0f, 1.5f, 0.0f};
        // With the centre at 1.5 and a height of 4, the volume runs from 0.5 below its origin to
        // 3.5 above it, before any scaling by its parents.
        boxCollider->size = {1.0f, 4.0f, 1.0f};
        // Called once the sizes are filled in and both child branches exist. The world position of
        // the start point is set after this call, so the measured value is the one that stays;
        // without one it falls back to the spot itself.
        spot->applyGeometry();
        // The start point stands where the world data measured it.
        // The terrain stands at its stored corner while the scene is built (offset zero).
        point->transform().setPosition(readVec3(p.value("parkingPointWorld", json()), spotAt));
        // Both branches begin switched off, so the triggers of a spot do nothing until its lot or
        // point is activated.
        lot->setActive(false);
        point->setActive(false);
    }
}

// Builds one row of the garage's truck list. Rows are 43 high at a pitch of 47, which leaves a gap
// of 4: row 0 sits at y = -58, row 1 at -105 and row 2 at -152. The object is named after the
// truck's id.
GameObject* truckEntry(GameObject* list, const gameplay::trucks::Entry& e, int row, PlayControl* play, bool isDefault) {
    Button* b = shared::uibuild::button(list, std::string(e.id), "", {0.5f, 1.0f}, {0, -58.0f - row * 47.0f}, {324, 43});
    GameObject* entry = &b->gameObject();
    b->getComponent<UIImage>()->setColour(kRow);
    // The button helper makes its own "Text" child; it is hidden because this row shows a separate
    // title and description.
    entry->transform().find("Text")->gameObject().setActive(false);
    UIImage* marker = shared::uibuild::panel(entry, "Selected", {0.0f, 0.5f}, {4, 0}, {8, 43}, kAccent);
    Text* title = shared::uibuild::label(entry, "Title", "", 15, {0.5f, 0.5f}, {8, 8}, {300, 20}, UIAnchor::MiddleLeft);
    Text* desc = shared::uibuild::label(entry, "Description", "", 11, {0.5f, 0.5f}, {8, -11}, {300, 16}, UIAnchor::MiddleLeft);
    title->setWrap(false);
    desc->setWrap(false);
    desc->setColour({0.75f, 0.78f, 0.8f, 1.0f});
    auto* item = entry->addComponent<VXMenuItemButton>();
    // Must be true for one row at most, the truck that is chosen when the garage opens.
    item->_selected = isDefault;
    item->allowReselection = false;
    item->playControl = play;
    item->InAppTitle = &title->gameObject();
    item->InAppDescription = &desc->gameObject();
    item->InAppSelectedImage = &marker->gameObject();
    // The listener keeps a Ref instead of the raw pointer and tests it at each click, so a click
    // after the item has gone does nothing.
    Ref<VXMenuItemButton> ref = item;
    b->onClick().addListener([ref] {
        if (VXMenuItemButton* i = ref.get()) i->OnButtonPressed();
    });
    return entry;
}

// Builds the scrolling list of stations in the right column. For each station the content object
// gets a clickable row followed by its description panel, so the vertical layout places the panel
// directly under its row. The finished list is returned through listOut.
void buildMissionList(GameObject* menu, SetupMissionsByTruck*& listOut, MenuController* menuController) {
    World& w = engine::world();
    // Right column, below the player panel and above PLAY, whatever the screen's height.
    UIImage* frame = shared::uibuild::panel(menu, "Missions", {1.0f, 1.0f}, {-10, -124}, {380, 0}, kDark);
    RectTransform* frameRect = frame->gameObject().getComponent<RectTransform>();
    frameRect->setAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the parent's full height, so the size is the parent's height less 218: 502
    // on a 720-high screen. The 124 is the space above; the 94 is the PLAY button's offset of 20,
    // its height of 64 and a gap of 10.
    frameRect->setSizeDelta({380.0f, -(124.0f + 94.0f)});
    GameObject* missions = &frame->gameObject();
    auto* scroll = missions->addComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* viewport = shared::uibuild::fill(missions, "Viewport", 8.0f);
    // Clips rows that are scrolled out of the frame.
    viewport->gameObject().addComponent<RectMask2D>();
    GameObject* content = w.createObject("Content", &viewport->transform());
    auto* contentRect = content->addComponent<RectTransform>();
    // Pinned to the viewport's top edge with the pivot on top, so that when the size fitter makes
    // the content taller it grows downwards and the first row stays in place.
    contentRect->setAnchorMin({0.0f, 1.0f});
    contentRect->setAnchorMax({1.0f, 1.0f});
    contentRect->setPivot({0.5f, 1.0f});
    contentRect->setSizeDelta({0.0f, 0.0f});
    auto* layout = content->addComponent<VerticalLayoutGroup>();
    layout->spacing = 4.0f;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = UIAnchor::UpperCentre;
    content->addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->setContent(contentRect);
    scroll->setViewport(viewport);
    auto* list = content->addComponent<SetupMissionsByTruck>();
    auto* pictures = content->addComponent<TextureOwner>();  // the pictures go with the scene
    // A picture that fails to load still takes its slot, as an empty optional, which keeps the
    // later indices lined up with kCargoPictures.
    for (const char* picture : kCargoPictures) list->CargoTypeImages.push_back(cargoPicture(picture, *pictures));
    for (const char* station : kStations) {
        RectTransform* holder = shared::uibuild::rect(content, station, {0.5f, 1.0f}, {0, 0}, {356, 44});
        GameObject* buttonObject = &holder->gameObject();
        auto* dropdown = buttonObject->addComponent<HUDMissionsDropdownButtons>();
        // Only the pointers are stored here; menuController gets its own links at the end of
        // buildGameScene, before a click can reach DoDropdown.
        dropdown->setupMissionsByTruck = list;
        dropdown->menuController = menuController;
        Ref<HUDMissionsDropdownButtons> ref = dropdown;
        Button* click = shared::uibuild::button(buttonObject, station, station, {0.5f, 0.5f}, {0, 0}, {356, 44}, [ref] {
            if (HUDMissionsDropdownButtons* d = ref.get()) d->DoDropdown();
        });
        click->getComponent<UIImage>()->setColour(kRow);
        // Works on the button's image, not on the holder, which has no image of its own. The plain
        // colour must match the one set on the button above, or the row would change shade when it
        // is unpicked.
        auto* highlight = buttonObject->addComponent<MissionRowHighlight>();
        highlight->row = click->getComponent<UIImage>();
        highlight->plain = kRow;
        highlight->picked = kPickedRow;
        click->gameObject().transform().find("Text")->gameObject().getComponent<Text>()->setColour({0.96f, 0.96f, 0.94f, 1});
        shared::uibuild::panel(buttonObject, "Enabled", {1.0f, 0.5f}, {-14, 0}, {10, 10}, kAccent)->setRaycastTarget(false);
        // Covers the whole row to dim it. It takes no raycasts, so the click still reaches the
        // button underneath.
        UIImage* off = shared::uibuild::panel(buttonObject, "Disabled", {0.5f, 0.5f}, {0, 0}, {356, 44}, {0, 0, 0, 0.55f});
        off->setRaycastTarget(false);
        list->dropdownButtonMissions.push_back(dropdown);

        UIImage* panel = shared::uibuild::panel(content, std::string("Description") + station, {0.5f, 1.0f}, {0, 0}, {356, 112},
                                        {0.1f, 0.12f, 0.16f, 0.95f});
        GameObject* d = &panel->gameObject();
        // Links the row to its own panel; it can be set only now because the panel is created
        // after the row.
        highlight->description = d;
        // Texts on the left, the cargo picture in its own column on a light tile.
        shared::uibuild::label(d, "DestinoLabel", "DESTINATION", 12, {0.0f, 1.0f}, {14, -14}, {226, 18}, UIAnchor::MiddleLeft)
            ->setColour({0.7f, 0.72f, 0.75f, 1});
        shared::uibuild::label(d, "Destino", "", 22, {0.0f, 1.0f}, {14, -38}, {226, 28}, UIAnchor::MiddleLeft)->setColour(kAccent);
        shared::uibuild::label(d, "Distancia", "", 18, {0.0f, 1.0f}, {14, -72}, {226, 24}, UIAnchor::MiddleLeft);
        shared::uibuild::panel(d, "CargoTile", {1.0f, 0.5f}, {-8, 0}, {100, 100}, {0.82f, 0.85f, 0.88f, 1.0f})->setRaycastTarget(false);
        // The tile is 100 wide at -8 and the picture 96 wide at -10, which leaves a border of 2
        // around it. The tile is created first so that it lies behind the picture.
        UIImage* cargo = shared::uibuild::panel(d, "Carga", {1.0f, 0.5f}, {-10, 0}, {96, 96}, vec4(1.0f));
        cargo->setRaycastTarget(false);
        // Added after the texts and the picture, so these children exist by the time the
        // controller is attached.
        d->addComponent<DescriptionController>();
    }
    listOut = list;
}

}  // namespace

// The order of the steps matters: templates before the objects made from them, streaming before
// the sky and the traffic, panels before the controllers' links, and the covers moved to the front
// last.
void buildGameScene(Scene& scene) {
    // A new game scene starts at the stored frame; the last drive's offset must not leak into it.
    VXGameManager::offset = vec3(0.0f);
    VXTools::Instance();
    World& w = engine::world();
    // One known template stands for its whole set, so registration is skipped when a scene is
    // built again. If either name tested here is renamed in its set, the test fails and the set is
    // registered on each build.
    if (!Templates::has("TrafficLight")) content::world::registerWorldTemplates();
    if (!Templates::has(std::string(vehicles::kTruckPrefix) + "peperbelt386")) content::vehicles::registerVehicleTemplates();
    gameplay::parking::ensureParkingManager(w);

    GameObject* sun = w.createObject("Sun");
    // The y part of -0.75 points the light downwards at a slant, so that shadows fall to one side.
    sun->transform().setRotation(math::lookRotation(glm::normalize(vec3(0.4f, -0.75f, 0.5f))));
    sun->addComponent<SceneLight>()->kind = LightKind::Directional;

    WorldStreamingObjects streaming = buildWorldStreaming(scene);
    const SkyObjects skyObjects = buildSky(w, *sun, streaming.skydome);
    GameObject* routeFinder = navigation::buildRouteFinder(w);
    // Stays null when there is no route finder. The null is passed on to the traffic and to both
    // controllers below.
    auto* pathFinder = routeFinder ? routeFinder->getComponent<navigation::PathFinder>() : nullptr;

    json places;
    // With exceptions turned off, a broken file gives a discarded value, and a missing file leaves
    // places null. Both are replaced by an empty object, so the later lookups simply find nothing.
    if (auto text = Resources::loadText("world/places.json")) places = json::parse(*text, nullptr, false);
    if (places.is_discarded() || !places.is_object()) {
        Log::error("game scene: world/places.json is missing or not JSON; the garage has no spots");
        places = json::object();
    }
    GameObject* parking = w.createObject("Parking");
    // The spots are placed relative to the terrain, so without one none are built. The empty
    // parking object is still handed to the menu controller.
    if (streaming.terrain) buildParking(places, *streaming.terrain, *parking);

    // Exists even without data, then at the world origin, because the camera start below and the
    // menu controller use it.
    GameObject* selectionPoint = w.createObject("SelectionPoint");
    if (auto sp = places.find("selectionPoint"); sp != places.end() && sp->is_object()) {
        selectionPoint->transform().setPosition(readVec3(sp->value("position", json())));
        selectionPoint->transform().setRotation(math::fromEuler(readVec3(sp->value("eulerAngles", json()))));
    }

    GameObject* camera = w.createObject("Main Camera");
    camera->setTag("MainCamera");
    auto* cam = camera->addComponent<SceneCamera>();
    cam->fieldOfView = 40.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 2500.0f;
    // Starts 10 units to the side, 5 up and 10 along from the selection point, so the point must
    // be placed first.
    camera->transform().setPosition(selectionPoint->transform().position() + vec3(10, 5, 10));
    auto* vehicleCamera = camera->addComponent<VehicleCameraController>();
    applyTruckCameraDistances(*vehicleCamera);
    // Despite its name it carries no SceneCamera, only a component for turning about the vertical
    // axis, which begins disabled.
    GameObject* selectionCamera = w.createObject("SelectionCamera");
    auto* turning = selectionCamera->addComponent<RotateObject>();
    turning->rotationAxes = {0.0f, 1.0f, 0.0f};
    turning->setEnabled(false);

    // Holds the scene-wide controllers. It stays outside the UI tree, so hiding a panel or the HUD
    // does not switch them off.
    GameObject* managers = w.createObject("GameManagers");
    auto* gameManager = managers->addComponent<VXGameManager>();
    if (streaming.grid) gameManager->grid = &streaming.grid->gameObject();
    if (streaming.scenario) gameManager->vxScenario = &streaming.scenario->gameObject();
    TrafficSystem* traffic = buildTraffic(places, streaming.terrain, pathFinder, streaming.scenario);
    auto* weather = managers->addComponent<HUDWeatherChange>();
    weather->sky = skyObjects.sky;
    weather->weatherManager = skyObjects.weather;
    GameObject* menuMusic = w.createObject("MenuMusic");
    menuMusic->addComponent<AudioSource>();
    menuMusic->addComponent<MenuSFX>();
    GameObject* bitmapFonts = w.createObject("UIBitmapFontController");
    // The TextureOwner sits on the same object as the font controller, so the font and its texture
    // share one lifetime.
    bitmapFonts->addComponent<UIBitmapFontController>()->fonts.push_back(
        makeBitmapFontFromTTF("Sans", 22, *bitmapFonts->addComponent<TextureOwner>()));

    // Screens.
    GameObject* huds = shared::uibuild::canvas("HUDS", 10);
    GameObject* hudsRoot = &shared::uibuild::fill(huds, "Huds")->gameObject();
    // Children of hudsRoot are drawn in the order of creation: the garage menu, the HUD, the
    // dimming fade and then the panels, each over the ones before.
    GameObject* menu = &shared::uibuild::fill(hudsRoot, "MenuDefault")->gameObject();
    UIImage* backdrop = shared::uibuild::panel(menu, "Backdrop", {0.5f, 0.5f}, {0, 0}, {1280, 720}, {0.02f, 0.03f, 0.05f, 1.0f});
    backdrop->setRaycastTarget(false);
    auto* backdropGroup = backdrop->gameObject().addComponent<CanvasGroup>();
    // The garage starts behind an opaque backdrop, while StartFade further down starts clear.
    // MenuController receives the pair as canvasGroup and canvasGroup2. Neither blocks raycasts,
    // so the buttons remain clickable.
    backdropGroup->setAlpha(1.0f);
    backdropGroup->setBlocksRaycasts(false);
    content::ui::buildPlayerPanel(menu);

    auto* menuController = managers->addComponent<MenuController>();
    // The garage keeps to the screen's edges so the truck shows between the panels.
    UIImage* trucksFrame = shared::uibuild::panel(menu, "Trucks", {0.0f, 1.0f}, {10, -10}, {344, 670}, kDark);
    shared::uibuild::label(&trucksFrame->gameObject(), "Header", "TRUCKS", 22, {0.5f, 1.0f}, {0, -20}, {300, 30})->setColour(kAccent);
    Button* play = shared::uibuild::button(menu, "Play", "PLAY", {1.0f, 0.0f}, {-10, 20}, {380, 64});
    auto* playControl = play->gameObject().addComponent<PlayControl>();
    // The same pattern is used for the handlers below: capture a Ref, fetch the pointer at the
    // click and do nothing if it is null.
    Ref<PlayControl> playRef = playControl;
    play->onClick().addListener([playRef] {
        if (PlayControl* p = playRef.get()) p->OnPressed();
    });
    // The row number sets the vertical position, so the trucks appear in catalogue order. The
    // entry whose id is "peperbelt386" starts selected; if the catalogue had no such id, no row
    // would.
    int row = 0;
    for (const gameplay::trucks::Entry& e : gameplay::trucks::catalogue())
        truckEntry(&trucksFrame->gameObject(), e, row++, playControl, e.id == "peperbelt386");
    // Filled in by buildMissionList and needed again at the end, when the menu controller gets its
    // links.
    SetupMissionsByTruck* list = nullptr;
    buildMissionList(menu, list, menuController);
    // Centred over the gap between the truck list and the right column.
    shared::uibuild::label(menu, "Brand", "HAULIER", 34, {0.5f, 1.0f}, {-18, -12}, {300, 50})->setColour(kAccent);
    UIImage* startFade = shared::uibuild::panel(menu, "StartFade", {0.5f, 0.5f}, {0, 0}, {1280, 720}, {0, 0, 0, 1});
    startFade->setRaycastTarget(false);
    auto* startGroup = startFade->gameObject().addComponent<CanvasGroup>();
    startGroup->setAlpha(0.0f);
    startGroup->setBlocksRaycasts(false);

    // Driving HUD: the frame along the top with its pause button.
    GameObject* hud = &shared::uibuild::fill(hudsRoot, "GameHUD")->gameObject();
    shared::uibuild::panel(hud, "TopFrame", {0.5f, 1.0f}, {0, -28}, {1280, 56}, kDark)->setRaycastTarget(false);
    GameObject* gps = &shared::uibuild::rect(hud, "ButtonsGPS", {1.0f, 1.0f}, {-170, -28}, {200, 48})->gameObject();
    Button* toggleRoute = shared::uibuild::button(gps, "ToggleRoute", "ROUTE", {0.5f, 0.5f}, {0, 0}, {120, 40});
    GameObject* minimapObject = &shared::uibuild::rect(hud, "Minimap", {0.0f, 0.0f}, {130, 110}, {220, 180})->gameObject();
    auto* minimap = minimapObject->addComponent<VXMinimap>();
    content::ui::buildMinimap(*minimap, *minimapObject);
    // A dark plate under the words, so they read over a bright sky or road.
    UIImage* reloadPlate = shared::uibuild::panel(hud, "TruckReload", {0.5f, 0.5f}, {0, 120}, {320, 52}, kDark);
    reloadPlate->setRaycastTarget(false);
    shared::uibuild::label(&reloadPlate->gameObject(), "Text", "TRUCK RESET", 26, {0.5f, 0.5f}, {0, 0}, {300, 40})->setColour(kAccent);
    GameObject* reload = &reloadPlate->gameObject();
    reload->setActive(false);
    // The component sits on an object of its own outside the HUD, since the plate it controls
    // begins inactive and a component on the plate would be switched off with it.
    w.createObject("TruckReload")->addComponent<HUDTruckReload>()->texto = reload;
    // Must run before the lookups further down, which search the HUD by name for SteeringControls,
    // Lights/Headlights, Pedals and PanelLoading.
    gameplay::driving::buildDrivingHUD(*hud);
    content::ui::buildDrivingInstruments(*hud);
    content::ui::buildCityWelcome(*hud);
    content::sound::buildRadioPanel(*hud);
    // A bare object without graphics, used as the fallback when the HUD has no SteeringControls.
    GameObject* joystick = w.createObject("Joystick", &hud->transform());
    joystick->addComponent<RectTransform>();
    GameObject* accelerators = &shared::uibuild::rect(hud, "MobileAccelerators", {1.0f, 0.0f}, {-120, 100}, {200, 160})->gameObject();
    // Added only if the scene has none yet, so a second one is not created beside one that the HUD
    // builders above may have made.
    if (!w.findObjectOfType<AxisButtonsControler>(true)) accelerators->addComponent<AxisButtonsControler>();

    auto* gameController = managers->addComponent<GameController>();
    // Created after the menu and the HUD but before the panels, so its 60 per cent black dims the
    // first two and leaves an open panel clear.
    GameObject* fade = &shared::uibuild::panel(hudsRoot, "Fade", {0.5f, 0.5f}, {0, 0}, {1280, 720}, {0, 0, 0, 0.6f})->gameObject();
    fade->setActive(false);
    GameObject* pause = hiddenPanel(hudsRoot, "MenuPause", "PAUSED");
    // Nearly the whole screen: the GPS map grows over it, the buttons keep the bottom band.
    if (auto* r = pause->getComponent<RectTransform>()) r->setSizeDelta({1240, 690});
    // The title was placed for a panel 340 high; it moves up from -40 to -22 to leave more room
    // for the map.
    if (Transform* title = pause->transform().find("Title")) {
        if (auto* r = title->gameObject().getComponent<RectTransform>()) r->setAnchoredPosition({0, -22});
    }
    GameObject* options = content::ui::settings::settingsPanel(hudsRoot, "MenuOptions", "OPTIONS");
    content::sound::buildSoundSettingsRows(*options);
    buildHeavyTrafficRow(*options);
    GameObject* timeWeather = content::ui::settings::settingsPanel(hudsRoot, "MenuTimeAndWeather", "TIME AND WEATHER");
    GameObject* controls = content::ui::settings::settingsPanel(hudsRoot, "MenuControllers", "CONTROLS");
    auto* modes = controls->addComponent<ControlModeController>();
    // The on-screen steering is preferred when the HUD has it; otherwise the mode controller
    // switches the empty joystick object.
    Transform* steering = hud->transform().find("SteeringControls");
    modes->Joystick = steering ? &steering->gameObject() : joystick;
    GameObject* quality = content::ui::settings::settingsPanel(hudsRoot, "MenuQuality", "QUALITY");
    GameObject* refuel = hiddenPanel(hudsRoot, "MenuReFuel", "REFUEL");
    gameplay::driving::buildRefuelPanel(*refuel);
    GameObject* autoParking = hiddenPanel(hudsRoot, "MenuAutoParking", "PARK NOW?");
    GameObject* autoWindow = &shared::uibuild::rect(autoParking, "Window", {0.5f, 0.5f}, {0, 0}, {560, 340})->gameObject();
    // Moves the window ahead of the title that hiddenPanel has already added, so the window is
    // drawn first and does not cover the title.
    autoWindow->transform().setAsFirstSibling();
    GameObject* endMission = hiddenPanel(hudsRoot, "MenuEndMission", "WELL DRIVEN");
    {
        // Wide enough for the two words where their slide stops (about 205 px either side).
        endMission->getComponent<RectTransform>()->setSizeDelta({720, 400});
        // The two words slide in from the sides; the saved-progress line blinks.
        auto* anim = endMission->addComponent<AnimHudEndMission>();
        // Both words start out of sight: centred at -1400 and 240 wide, MISSION ends at -1280,
        // well beyond the -640 edge of a 1280-wide screen. The indices matter: 0 and 1 are the
        // sliding words and 2 is the blinking line.
        anim->imagesToAnim[0] = &shared::uibuild::label(endMission, "ImageMission", "MISSION", 40, {0.5f, 0.5f}, {-1400, 50}, {240, 60})->gameObject();
        anim->imagesToAnim[1] = &shared::uibuild::label(endMission, "ImageComplete", "COMPLETE", 40, {0.5f, 0.5f}, {1400, 50}, {240, 60})->gameObject();
        anim->imagesToAnim[2] = &shared::uibuild::label(endMission, "ProgressSaved", "PROGRESS SAVED", 24, {0.5f, 0.5f}, {0, -10}, {400, 36})->gameObject();
        // Lives on the managers object, not on the panel, because the panel is inactive until a
        // mission ends.
        auto* summary = managers->addComponent<EndMissionSummary>();
        summary->panel = endMission;
        // Three labels 220 wide, centred at -226, 0 and 226, have gaps of 6 between them and reach
        // from -336 to 336, inside the panel's 360 on either side.
        summary->distance = shared::uibuild::label(endMission, "Distance", "", 20, {0.5f, 0.5f}, {-226, -62}, {220, 30});
        summary->drivingTime = shared::uibuild::label(endMission, "DrivingTime", "", 20, {0.5f, 0.5f}, {0, -62}, {220, 30});
        summary->totalKm = shared::uibuild::label(endMission, "TotalKm", "", 20, {0.5f, 0.5f}, {226, -62}, {220, 30});
        summary->totalKm.get()->setColour(kAccent);
    }
    // Only a bare rectangle that HUDPause takes as its reference. At 1416 by 782 it is larger than
    // the pause panel itself.
    GameObject* map = &shared::uibuild::rect(pause, "Map", {0.5f, 0.5f}, {0, 0}, {1416, 782})->gameObject();
    auto* hudPause = pause->addComponent<HUDPause>();
    hudPause->vxMinimap = minimap;
    hudPause->reference = map;
    // The links run both ways: HUDPause knows the minimap, and the minimap knows the pause panel
    // and the pause button.
    minimap->MenuPause = pause;
    minimap->PauseBtn = &shared::uibuild::button(hud, "PauseButton", "II", {0.0f, 1.0f}, {40, -28}, {56, 44})->gameObject();
    Ref<GameController> gcRef = gameController;
    toggleRoute->onClick().addListener([gcRef] {
        if (GameController* g = gcRef.get()) g->ToogleLineRenderer();
    });
    minimap->PauseBtn.get()->getComponent<Button>()->onClick().addListener([gcRef] {
        if (GameController* g = gcRef.get()) g->ShowMenuPause();
    });
    Ref<GameObject> pauseRef = pause;
    shared::uibuild::button(pause, "Resume", "RESUME", {0.5f, 0.0f}, {-420, 50}, {220, 56}, [gcRef, pauseRef] {
        if (GameController* g = gcRef.get()) g->ExitMenu(pauseRef.get());
    });
    shared::uibuild::button(pause, "Garage", "GARAGE", {0.5f, 0.0f}, {-160, 50}, {220, 56}, [gcRef] {
        if (GameController* g = gcRef.get()) g->ShowMainMenu();
    });
    shared::uibuild::button(pause, "TimeWeather", "TIME AND WEATHER", {0.5f, 0.0f}, {390, 50}, {300, 56}, [gcRef, pauseRef] {
        // The pause panel is hidden first, so that it does not stay open under the time and
        // weather panel.
        if (GameObject* p = pauseRef.get()) p->setActive(false);
        if (GameController* g = gcRef.get()) g->ShowMenuTimeAndWeather();
    });
    // Receives the pause panel as well as the controller, so both must exist by now.
    content::ui::buildTimeAndWeatherPanel(*timeWeather, weather, skyObjects.keeper, gameController, pause);
    // Parented to the inner window, not to the panel, so it is shown and hidden together with that
    // window.
    shared::uibuild::button(autoWindow, "ButtonParkNow", "PARK NOW", {0.5f, 0.0f}, {0, 60}, {220, 56},
                    [gcRef, r = Ref<GameObject>(autoParking)] {
                        if (GameController* g = gcRef.get()) g->ExitMenu(r.get());
                    });
    shared::uibuild::button(endMission, "ButtonGarage", "BACK TO THE GARAGE", {0.5f, 0.0f}, {0, 50}, {320, 56}, [gcRef] {
        if (GameController* g = gcRef.get()) g->ShowMainMenu();
    });
    // From here on the HUD is inactive. The name lookups below go through transforms, and
    // component searches must ask for inactive objects too.
    hud->setActive(false);

    // The controller gets its panels only now, after they have been built. The click handlers
    // above need no change, since they reach these fields through the controller at the time of
    // the click.
    gameController->mainMenu = menu;
    gameController->gameHUD = hud;
    gameController->menuPause = pause;
    gameController->menuOptions = options;
    gameController->menuTimeAndWeather = timeWeather;
    gameController->menuControllers = controls;
    gameController->menuQuality = quality;
    gameController->menuReFuel = refuel;
    gameController->menuAutoParking = autoParking;
    gameController->menuEndMission = endMission;
    gameController->fade = fade;
    gameController->buttonsGPS = gps;
    // Found by its path under the HUD, so renaming Lights or Headlights in the HUD builder leaves
    // toggleLights unset.
    if (Transform* lights = hud->transform().find("Lights/Headlights")) gameController->toggleLights = &lights->gameObject();
    Transform* pedals = hud->transform().find("Pedals");
    // Prefers the drawn pedals; the MobileAccelerators rectangle is the fallback.
    gameController->mobileAccelerators = pedals ? &pedals->gameObject() : accelerators;

    gameController->Joystick = joystick;
    // The route finder takes its drawer only when it wakes, after this: hand over the child itself.
    if (Transform* line = routeFinder ? routeFinder->transform().find("LineRenderer") : nullptr)
        gameController->lineRenderer = line->gameObject().getComponent<LineDrawer>();
    // The fuel model sits on the HUD's gauge bar.
    gameController->dieselControl = hud->getComponentInChildren<DieselControl>(true);
    gameController->GameCamera = camera;
    gameController->SelectionCamera = selectionCamera;
    gameController->menuController = menuController;
    gameController->vxMinimap = minimap;
    gameController->pathFinder = pathFinder;

    // Runs after the controller's panel fields are filled, because it is given the controller
    // itself to work with. It may also add to the garage and pause menus, so the covers are moved
    // to the front only afterwards.
    content::ui::settings::buildSettingsScreens(*gameController, *menu, *pause);
    // The covers go over everything built before them: the start fade over the garage's buttons, the
    // HUD's loading cover over the HUD.
    startFade->transform().setAsLastSibling();
    // Skipped when the HUD has no PanelLoading. The lookup still works on the inactive HUD.
    if (Transform* cover = hud->transform().find("PanelLoading")) cover->setAsLastSibling();

    // The menu controller is linked last because it refers to objects from each stage: the world,
    // the traffic, the mission list, the game controller and the two fades. Pointers such as the
    // path finder or the scenario may be null here when that part was not built.
    menuController->selectionPoint = selectionPoint;
    menuController->cameraController = vehicleCamera;
    menuController->setupMissionsByTruck = list;
    menuController->hudWeatherChange = weather;
    menuController->vxScenarioConstructor = streaming.scenario;
    menuController->vxGameManager = gameManager;
    menuController->trafficSystem = traffic;
    menuController->pathFinder = pathFinder;
    menuController->parking = parking;
    menuController->gameController = gameController;
    // This one begins opaque and canvasGroup2 begins clear; swapping the two would exchange the
    // backdrop and the black start fade.
    menuController->canvasGroup = backdropGroup;
    menuController->canvasGroup2 = startGroup;
    menuController->playButton = &play->gameObject();
}

}  // namespace content::scenes
