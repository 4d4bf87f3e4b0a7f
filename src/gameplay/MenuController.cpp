/*
 * Builds and swaps the truck on show in the garage, then hands it over to a mission. Choosing a
 * truck or a mission runs fadeIN and then fadeOUT, which replaces the truck and trailer behind the
 * covering fade; pressing play sends fadeIN down its other branch, through
 * GameController::StartGame and SetupMission. isOnMenu selects the branch and also stops the
 * garage motion in update. currentMission and missionButton must be settled before CreateTruck,
 * because the trailer is picked from the button's cargo. Parking spots gathered in awake serve
 * both as mission ends and for measuring distances.
 */
#include "gameplay/MenuController.h"

#include <array>
#include <cmath>
#include <utility>

#include "gameplay/DrivingSetup.h"
#include "gameplay/TrailerHitch.h"
#include "controls/camera/VehicleCameraController.h"
#include "gameplay/CouplingTable.h"
#include "gameplay/GameController.h"
#include "shared/GarageEvents.h"
#include "gameplay/HUDMissionsDropdownButtons.h"
#include "gameplay/ParkingEditor.h"
#include "gameplay/SetupMissionsByTruck.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "navigation/VXCityWelcome.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SceneCamera.h"
#include "platform/sky/SkyTimeKeeper.h"
#include "platform/ui/CanvasGroup.h"
#include "sound/MenuSFX.h"
#include "sound/VehicleAudio.h"
#include "traffic/TrafficSystem.h"
#include "weather/HUDWeatherChange.h"
#include "world/VXCidadeSpawner.h"
#include "world/VXMontanhaSpawner.h"
#include "world/VXScenarioConstructor.h"

using namespace engine;

Ref<MenuController> MenuController::instance;

namespace {

Transform* mainCameraTransform() {
    SceneCamera* cam = SceneCamera::main();
    return cam ? &cam->transform() : nullptr;
}

}  // namespace

void MenuController::awake() {
    GameObject* parent = parking.get();
    // Without a parking root nothing below is set up: no instance for the static calls and no
    // subscriptions.
    if (!parent) return;
    instance = this;
    // Direct children carrying a ParkingEditor are kept; the list is emptied first so that no spot
    // is entered twice.
    parkingPoints.clear();
    for (int i = 0; i < parent->transform().childCount(); ++i)
        if (auto* p = parent->transform().child(i)->gameObject().getComponent<ParkingEditor>()) parkingPoints.push_back(p);
    isOnMenu = true;
    SkyTimeKeeper::setTimeProgression(false);
    Notifications& n = Engine::current().notifications();
    n.subscribe<MenuItemSelectedEvent>([this](const MenuItemSelectedEvent& e) { onMenuItemSelected(e.bundle); }, this);
    n.subscribe<PlayPressedEvent>([this](const PlayPressedEvent& e) { onPlayPressed(e.bundle); }, this);
    MenuSFX::PlaySFX();
}

void MenuController::onDestroy() {
    // Both subscriptions are held by this component and end with it.
    if (instance.get() == this) instance = nullptr;
}

void MenuController::update() {
    GameObject* truck = currentTruck.get();
    if (!isOnMenu || !truck) return;
    GameObject* point = selectionPoint.get();
    VehicleCameraController* cam = cameraController.get();
    // A one-shot request raised by CreateTrailer, cleared here before the jump.
    if (cam && cam->changePositionTruck && point) {
        cam->changePositionTruck = false;
        const vec3 at = point->transform().position();
        const quat own = truck->transform().rotation();
        const quat spot = point->transform().rotation();
        // Quaternion components taken as degrees: upright and facing +z to within a degree.
        const quat squared = math::fromEuler({own.x, spot.y, own.z});
        const vec3 to{at.x, truck->transform().position().y, at.z};
        // The hitched trailer jumps with the truck, or the joint would drag it across the gap.
        GameObject* trailer = currentTrailer.get();
        // Offset and turn are taken in the truck's own frame before it moves. A trailer at (0, 0,
        // -8) locally ends 8 units behind the new spot: with the truck put at z = 50 facing +z,
        // the trailer is at z = 42.
        const vec3 trailerLocal = trailer ? glm::inverse(own) * (trailer->transform().position() - truck->transform().position()) : vec3(0.0f);
        const quat trailerTurn = trailer ? glm::inverse(own) * trailer->transform().rotation() : quat(1, 0, 0, 0);
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setPositionAndRotation(to, squared);
        truck->transform().setPositionAndRotation(to, squared);
        if (trailer) {
            const vec3 p = to + squared * trailerLocal;
            const quat r = squared * trailerTurn;
            if (auto* trb = trailer->getComponent<Rigidbody>()) trb->setPositionAndRotation(p, r);
            trailer->transform().setPositionAndRotation(p, r);
        }
    }
    // The cached body may belong to a truck since replaced; comparing its object makes the freeze
    // happen once for each new truck.
    if (!truckRigidyBody.get() || &truckRigidyBody.get()->gameObject() != truck) {
        truckRigidyBody = truck->getComponent<Rigidbody>();
        if (Rigidbody* rb = truckRigidyBody.get()) rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    }
    if (Rigidbody* rb = truckRigidyBody.get()) {
        // Keeps the truck rolling along +z: a speed of 16 or less is set to 20, while 17 is left
        // alone. Sideways and vertical speed are zeroed in the same step.
        if (rb->velocity().z <= 16.0f) rb->setVelocity({0.0f, 0.0f, 20.0f});
    }
}

void MenuController::onMenuItemSelected(const std::string& bundle) {
    // Ends a fade still running from an earlier choice, so two sequences do not work on the same
    // alpha and truck.
    stopAllSequences();
    isOnMenu = true;
    currentBundle = bundle;
    startSequence(fadeIN(bundle));
    if (GameObject* p = playButton.get()) p->setActive(true);
}

void MenuController::setMission(HUDMissionsDropdownButtons* missionButtonSelected) {
    missionButton = missionButtonSelected;
    // The index comes from the button, then the garage is rebuilt with the same truck, because
    // another mission may need another trailer.
    if (missionButtonSelected) currentMission = missionButtonSelected->missionClicked;
    onMenuItemSelected(currentBundle);
}

void MenuController::SetCurrentMission(HUDMissionsDropdownButtons* button, int index) {
    if (MenuController* m = instance.get()) m->setCurrentMission(button, index);
}

// Records the choice without rebuilding the garage, unlike setMission.
void MenuController::setCurrentMission(HUDMissionsDropdownButtons* button, int index) {
    currentMission = index;
    missionButton = button;
}

void MenuController::onPlayPressed(const std::string& bundle) {
    stopAllSequences();
    // Set before fadeIN starts, which reads it to take the driving branch.
    isOnMenu = false;
    VXCityWelcome::naoExecutarPraPrimeiraCidade = true;
    SkyTimeKeeper::setTimeProgression(true);
    if (GameObject* truck = currentTruck.get()) {
        if (auto* audio = truck->getComponentInChildren<VehicleAudio>(true)) audio->setEnabled(true);
    }
    if (Rigidbody* rb = truckRigidyBody.get()) rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = false;
    startSequence(fadeIN(bundle));
    MenuSFX::StopPlaySFX();
}

// Takes the name by value, since the sequence outlives the call and the caller's string may be
// gone when it resumes.
Sequence MenuController::fadeIN(std::string bundle) {
    if (!isOnMenu) {
        if (CanvasGroup* g = canvasGroup2.get()) {
            g->gameObject().setActive(true);
            while (g->alpha() < 1.0f) {
                // The step grows with the frame time, so the fade lasts about 1 / speed seconds
                // from zero at any frame rate: half a second for a speed of 2.
                g->setAlpha(g->alpha() + time().deltaTime * speed);
                co_await nextFrame();
            }
        }
        co_await waitSeconds(1.0f);
        if (VehicleCameraController* cam = cameraController.get()) cam->SetPlayCameraMode();
        if (GameController* gc = gameController.get()) gc->StartGame();
        // Kinematic bodies ignore forces, so truck and trailer hold still while SetupMission runs.
        if (GameObject* t = currentTruck.get())
            if (auto* rb = t->getComponent<Rigidbody>()) rb->setKinematic(true);
        if (GameObject* t = currentTrailer.get())
            if (auto* rb = t->getComponent<Rigidbody>()) rb->setKinematic(true);
        SetupMission();
        co_return;
    }
    if (CanvasGroup* g = canvasGroup.get()) {
        while (g->alpha() < 1.0f) {
            g->setAlpha(g->alpha() + time().deltaTime * speed);
            co_await nextFrame();
        }
    }
    Prefs& prefs = Engine::current().prefs();
    prefs.setInt("WEATHER_WEATHER", 0);
    prefs.setInt("WEATHER_HOUR", 8);
    prefs.setInt("WEATHER_AMPM", 1);
    if (HUDWeatherChange* w = hudWeatherChange.get()) w->updateWeather();
    startSequence(fadeOUT(std::move(bundle)));
}

Sequence MenuController::fadeOUT(std::string bundle) {
    SetupMissionsByTruck* list = setupMissionsByTruck.get();
    // A new order may bring other button objects, so the mission button is fetched again by index
    // below; CreateTrailer depends on it for the cargo name.
    if (list && list->currentTruck != bundle) list->SetupOrderMissions(bundle);
    if (list && currentMission >= 0 && currentMission < SetupMissionsByTruck::numberOfMissions) {
        GameObject* b = list->buttons[static_cast<std::size_t>(currentMission)].get();
        missionButton = b ? b->getComponent<HUDMissionsDropdownButtons>() : nullptr;
    }
    // Detached with its world pose kept, as the camera hangs on the truck and would be destroyed
    // with it.
    if (Transform* cam = mainCameraTransform()) cam->setParent(nullptr, true);
    if (GameObject* truck = currentTruck.get()) {
        VXCidadeSpawner* city = truck->getComponentInChildren<VXCidadeSpawner>(true);
        VXMontanhaSpawner* mountain = truck->getComponentInChildren<VXMontanhaSpawner>(true);
        // The spawners outlive the truck by a second to take their cities and mountains down.
        for (Component* s : std::array<Component*, 2>{city, mountain}) {
            if (!s) continue;
            s->transform().setParent(nullptr, true);
            s->transform().setPosition(s->transform().position() + vec3(1000.0f));
        }
        if (city) city->destroyMe();
        if (mountain) mountain->destroyMe();
    }
    // The old truck goes first: CreateTruck overwrites currentTruck, the handle by which
    // KillVehicle finds it.
    KillVehicle();
    CreateTruck(bundle);
    co_await waitSeconds(1.0f);
    // Looked up again after the wait, since pointers from before it may no longer be valid.
    if (Transform* cam = mainCameraTransform()) {
        if (GameObject* truck = currentTruck.get()) cam->setParent(&truck->transform(), true);
    }
    if (VehicleCameraController* cam = cameraController.get()) cam->SetMenuCameraMode();
    co_await waitSeconds(0.1f);
    if (CanvasGroup* g = canvasGroup.get()) {
        while (g->alpha() > 0.0f) {
            g->setAlpha(g->alpha() - time().deltaTime * speed);
            co_await nextFrame();
        }
    }
}

// Compares object names exactly and returns the first match; callers must handle the null that
// follows a logged miss.
ParkingEditor* MenuController::parkingSpot(const std::string& station) const {
    for (const auto& p : parkingPoints)
        if (ParkingEditor* spot = p.get(); spot && spot->gameObject().name() == station) return spot;
    Log::error("MenuController: no parking spot named '" + station + "'");
    return nullptr;
}

// Hands the truck to the systems around it, then sets up the route if a valid mission is chosen.
// Old objectives are cleared first, so that at most one spot is marked.
void MenuController::SetupMission() {
    for (const auto& p : parkingPoints)
        if (ParkingEditor* spot = p.get()) spot->objective = false;
    navigation::PathFinder* finder = pathFinder.get();
    if (finder) finder->guidance().initialized = false;
    GameObject* truck = currentTruck.get();
    VXScenarioConstructor* scenario = vxScenarioConstructor.get();
    VXGameManager* placer = vxGameManager.get();
    if (scenario) scenario->car = truck;
    if (placer) {
        placer->car = truck;
        placer->trailer = currentTrailer.get();
    }
    if (TrafficSystem* traffic = trafficSystem.get()) traffic->vehicle = truck;
    SetupMissionsByTruck* list = setupMissionsByTruck.get();
    // Comes after the hand-over above, so a drive without a mission still has its truck known to
    // scenery and traffic.
    if (!list || currentMission < 0 || currentMission >= SetupMissionsByTruck::numberOfMissions) return;
    GameObject* button = list->buttons[static_cast<std::size_t>(currentMission)].get();
    if (!button) {
        Log::error("SetupMission: mission " + std::to_string(currentMission) + " of " + list->currentTruck + " did not load");
        return;
    }
    // The button's object name is the departure and the description at the same index the
    // destination.
    VXCityWelcome::startCityName = button->name();
    ParkingEditor* from = parkingSpot(button->name());
    ParkingEditor* to = parkingSpot(list->description[static_cast<std::size_t>(currentMission)]);
    if (!from || !to) return;
    to->objective = true;
    if (placer) {
        // Preference goes to the explicit point, then to the second child; the count is tested
        // because child(1) needs at least two.
        placer->startingPoint = from->parkingPoint.get() ? from->parkingPoint.get()
                                                        : (from->transform().childCount() > 1 ? &from->transform().child(1)->gameObject() : nullptr);
        placer->Setup();
    }
    // Tiles come every half second but the truck is let go after a tenth: build them under it now.
    if (scenario) scenario->forceUpdateIJ();
    // Departure uses slot 0 of its spot and arrival slot 1, as in the distance measurement.
    if (finder) finder->beginMission(from->targetIndex[0], to->targetIndex[1], truck);
}

float MenuController::CalculateMissionDistance(const std::string& start, const std::string& end, const std::string& bundle) {
    MenuController* m = instance.get();
    return m ? m->_calculateMissionDistance(start, end, bundle) : 0.0f;
}

// Borrows the live path finder, overwriting its start, end and truck, and returns 0 when the route
// cannot be measured. SetupMission passes its own ends and truck when a mission begins.
float MenuController::_calculateMissionDistance(const std::string& start, const std::string& end, const std::string&) {
    navigation::PathFinder* finder = pathFinder.get();
    ParkingEditor* from = parkingSpot(start);
    ParkingEditor* to = parkingSpot(end);
    if (!finder || !from || !to) return 0.0f;
    if (!dummyTruck.get()) dummyTruck = world().createObject("DummyTruck");
    const auto& path = navigation::PathFinder::path;
    const int s = from->targetIndex[0];
    // Valid indices run from 0 to size - 1: in a network of 500 waypoints, 499 passes while 500
    // and -1 are refused.
    if (s < 0 || s >= static_cast<int>(path.size())) {
        Log::error("CalculateMissionDistance: waypoint " + std::to_string(s) + " of " + start + " is not in the network");
        return 0.0f;
    }
    finder->start = s;
    Transform& dummy = dummyTruck.get()->transform();
    // Stored positions, moved into the scene by the world offset.
    dummy.setPosition(VXGameManager::toScene(path[static_cast<std::size_t>(s)].position));
    if (const int next = path[static_cast<std::size_t>(s)].next; next >= 0 && next < static_cast<int>(path.size()))
        dummy.lookAt(VXGameManager::toScene(path[static_cast<std::size_t>(next)].position));
    finder->end = to->targetIndex[1];
    finder->currentTruck = dummyTruck.get();
    // A measurement starts from scratch, as the mission start does.
    finder->guidance().initialized = false;
    finder->RecalculateRoute();
    return finder->guidance()._TotalDistance;
}

// Assigns currentTruck before the trailer is made, since CreateTrailer reads it. A missing
// template is logged and ends the method with no new truck.
void MenuController::CreateTruck(const std::string& nameTruck) {
    currentTruckName = nameTruck;
    GameObject* point = selectionPoint.get();
    GameObject* truck = Templates::instantiate(world(), gameplay::trucks::kTruckPrefix + nameTruck);
    if (!truck) {
        Log::error("CreateTruck: no truck template '" + nameTruck + "'");
        return;
    }
    if (point) {
        truck->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
        if (auto* rb = truck->getComponent<Rigidbody>())
            rb->setPositionAndRotation(point->transform().position(), point->transform().rotation());
    }
    currentTruck = truck;
    gameplay::driving::attachDriverControls(*truck);
    // Added silent for the garage; onPlayPressed switches it on.
    if (!truck->getComponent<VehicleAudio>()) truck->addComponent<VehicleAudio>()->setEnabled(false);
    if (Transform* s = truck->transform().find("CitySpawner"); s && !s->gameObject().getComponent<VXCidadeSpawner>())
        s->gameObject().addComponent<VXCidadeSpawner>();
    if (Transform* s = truck->transform().find("MountainSpawner"); s && !s->gameObject().getComponent<VXMontanhaSpawner>())
        s->gameObject().addComponent<VXMontanhaSpawner>();
    currentJoint = truck->getComponent<BallJoint>();
    if (currentJoint.get()) CreateTrailer(nameTruck);
    if (VehicleCameraController* cam = cameraController.get()) {
        Transform* com = searchForChild(&truck->transform(), "CoM");
        Transform* seat = searchForChild(&truck->transform(), "DriverFrontPos");
        // A missing or inactive node clears the target, so that the camera does not keep one from
        // the last truck.
        cam->target = com ? &com->gameObject() : nullptr;
        cam->targetFixedPosition = seat ? &seat->gameObject() : nullptr;
    }
    // The garage streams tiles around the truck on show, not only around a driven one.
    if (VXScenarioConstructor* scenario = vxScenarioConstructor.get()) {
        scenario->car = truck;
        scenario->forceUpdateIJ();
    }
    if (!MenuSFX::isPlaying) MenuSFX::PlaySFX();
}

void MenuController::CreateTrailer(const std::string&) {
    HUDMissionsDropdownButtons* button = missionButton.get();
    GameObject* truck = currentTruck.get();
    BallJoint* joint = currentJoint.get();
    if (!button || !truck || !joint) return;
    const std::string name = button->cargoTypePrefabName;
    // Keeps the joint's own x and takes y and z from the table; a cargo without an entry keeps the
    // template's anchor. Must come before hitching, which lines the trailer up on it.
    if (const auto anchor = gameplay::coupling::anchorFor(name)) joint->setAnchor({joint->anchor.x, anchor->y, anchor->z});
    GameObject* trailer = Templates::instantiate(world(), gameplay::trucks::kTrailerPrefix + name);
    if (!trailer) {
        Log::error("CreateTrailer: no trailer template '" + name + "'");
        return;
    }
    currentTrailer = trailer;
    // Kingpin on the anchor rather than a fixed distance behind, which fits one truck only.
    gameplay::trucks::hitchTrailer(*truck, *trailer);
    trailer->transform().setParent(&truck->transform(), true);
    if (VehicleCameraController* cam = cameraController.get()) cam->changePositionTruck = true;
}

// Clears the references as well, so that code running before the next CreateTruck sees no truck.
void MenuController::KillVehicle() {
    GameObject* truck = currentTruck.get();
    if (!truck) return;
    world().destroy(truck);
    currentTruck = nullptr;
    if (GameObject* trailer = currentTrailer.get()) {
        world().destroy(trailer);
        currentTrailer = nullptr;
    }
}

// Depth-first, the object itself before its children. An inactive object ends its branch, so a
// match beneath it is not found.
Transform* MenuController::searchForChild(Transform* rootObject, const std::string& childName) {
    if (!rootObject || !rootObject->gameObject().activeSelf()) return nullptr;
    if (rootObject->gameObject().name() == childName) return rootObject;
    for (int i = 0; i < rootObject->childCount(); ++i)
        if (Transform* found = searchForChild(rootObject->child(i), childName)) return found;
    return nullptr;
}
