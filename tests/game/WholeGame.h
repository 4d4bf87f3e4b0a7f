#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "autopilot/RouteJump.h"
#include "gameplay/GameController.h"
#include "gameplay/MenuController.h"
#include "gameplay/parking/MissionStatus.h"
#include "gameplay/parking/ParkingWiring.h"
#include "gameplay/SetupMissionsByTruck.h"
#include "launcher/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Press.h"
#include "gameplay/VXGameManager.h"
#include "gameplay/ParkingEditor.h"
#include "shared/Layers.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "navigation/PathFinder.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

// The real game, headless, opened on the game scene with its own preference folder (kept between
// runs of one test so a restart finds the stored progress). The game is made at once; start() runs
// it, and after stop() runs a fresh one on the same folder.
struct WholeGame {
    std::filesystem::path prefsDir;
    std::unique_ptr<launcher::Game> game;

    explicit WholeGame(const std::string& name) {
        prefsDir = std::filesystem::temp_directory_path() / ("haulier-game-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(prefsDir);
        std::filesystem::create_directories(prefsDir);
        engine::Resources::setRoots({std::string(HAULIER_BIN_DIR) + "/assets", std::string(HAULIER_SOURCE_DIR) + "/assets"});
        make();
    }
    ~WholeGame() {
        game.reset();
        std::filesystem::remove_all(prefsDir);
    }

    // `quality` as the launcher's --quality (-1: the game's own choice).
    bool start(int quality = -1) {
        if (!game || started_ || quality >= 0) make(quality);
        started_ = true;
        return game->start();
    }
    // Ends the run the way the launcher does: the store is saved when the game goes.
    void stop() { game.reset(); }

    engine::Engine& engine() { return game->engine(); }
    void seconds(float s) {
        const long frames = static_cast<long>(s * 60.0f + 0.5f);
        for (long i = 0; i < frames; ++i) game->stepFrame();
    }
    MenuController* menu() { return engine().world().findObjectOfType<MenuController>(); }
    GameController* controller() { return engine().world().findObjectOfType<GameController>(); }
    SetupMissionsByTruck* missions() { return engine().world().findObjectOfType<SetupMissionsByTruck>(true); }
    bool press(const std::string& path) { return engine::press(path); }
    static std::string truckPath(const std::string& id) { return "/HUDS/Huds/MenuDefault/Trucks/" + id; }
    static std::string missionPath(const std::string& station) {
        return "/HUDS/Huds/MenuDefault/Missions/Viewport/Content/" + station + "/" + station;
    }
    static constexpr const char* kPlay = "/HUDS/Huds/MenuDefault/Play";

    bool endPanelShown() {
        GameController* c = controller();
        return c && c->menuEndMission.get() && c->menuEndMission.get()->activeSelf();
    }

    // Picks the truck (its default mission), presses play and waits for the drive to start; then
    // the parking components the content does not attach yet go on the truck and trailer.
    // With a start station, that station's mission is picked in the list first.
    bool playDefaultMission(const std::string& truck, const std::string& station = {}) {
        seconds(2.0f);
        if (!press(truckPath(truck))) return false;
        seconds(2.5f);
        if (!station.empty()) {
            if (!press(missionPath(station))) return false;
            seconds(2.5f);
        }
        if (!press(kPlay)) return false;
        for (int i = 0; i < 300 && !GameController::inGame; ++i) game->stepFrame();
        if (!GameController::inGame) return false;
        MenuController* m = menu();
        if (!m || !m->currentTruck.get()) return false;
        gameplay::parking::attachParkingSensors(*m->currentTruck.get());
        if (engine::GameObject* trailer = m->currentTrailer.get()) gameplay::parking::attachParkingSensors(*trailer);
        gameplay::parking::ensureParkingManager(engine().world());
        raiseParkingVolumes();
        return true;
    }

    // The game's own route jump (the script's jump line), then the hold it keeps while the world is built.
    bool jumpAlongRoute(float metres) {
        if (!autopilot::jumpAlongRoute(engine().world(), metres)) return false;
        seconds(autopilot::RouteJumpHold::kHoldSeconds);
        return true;
    }

    // The mission's destination spot, or null.
    ParkingEditor* destinationSpot() {
        for (ParkingEditor* p : engine().world().findObjectsOfType<ParkingEditor>(true))
            if (p->objective) return p;
        return nullptr;
    }

    // The "Parking Lot Collider" of the mission's destination, or null.
    const engine::Transform* destinationLot() {
        ParkingEditor* spot = destinationSpot();
        return spot ? spot->parkingLotTrigger.get()->transform().find("Parking Lot Collider") : nullptr;
    }

    // Straight into the destination's lot and held still there, as if driven in.
    bool holdInDestinationLot() {
        const engine::Transform* lot = destinationLot();
        engine::GameObject* truck = menu()->currentTruck.get();
        if (!lot || !truck) return false;
        truck->getComponent<engine::Rigidbody>()->setKinematic(true);
        truck->getComponent<engine::VehicleController>()->resetVehicle(lot->position() + engine::vec3(0, 0.5f, 0),
                                                                       engine::quat(1, 0, 0, 0));
        return true;
    }

    // The scene's box volumes stand 1 m tall on the ground, below the sensors (0.5 ... 1.5 m up): a
    // volume that reaches them goes next to each, as the content should build it.
    void raiseParkingVolumes() {
        for (ParkingEditor* spot : engine().world().findObjectsOfType<ParkingEditor>(true)) {
            engine::Transform& s = spot->transform();
            if (s.childCount() < 2 || s.child(1)->childCount() == 0) continue;
            engine::Transform* box = s.child(1)->child(0);
            if (box->find("Raised Volume")) continue;
            engine::GameObject* v = engine().world().createObject("Raised Volume", box);
            v->setTag("Parking Point");
            v->setLayer(shared::layers::Parking);
            auto* c = v->addComponent<engine::BoxCollider>();
            c->isTrigger = true;
            c->center = {0.0f, 1.5f, 0.0f};
            c->size = {1.0f, 4.0f, 1.0f};
        }
    }

    // The road under a point, within `depth` metres below it.
    std::optional<engine::SceneRaycastHit> roadBelow(engine::vec3 at, float depth = 4.0f) {
        auto hit = engine::PhysicsSystem::current()->raycast(at + engine::vec3(0, 2, 0), {0, -1, 0}, depth + 2.0f,
                                                              1u << shared::layers::Road);
        if (hit && hit->gameObject && hit->gameObject->tag() == "Road") return hit;
        return std::nullopt;
    }

    // Steps until the end panel shows; false after `limit` simulated seconds.
    bool driveUntilEndPanel(float limit) {
        const long frames = static_cast<long>(limit * 60.0f);
        for (long i = 0; i < frames; ++i) {
            game->stepFrame();
            if (i % 30 == 0 && endPanelShown()) return true;
        }
        return endPanelShown();
    }

private:
    void make(int quality = -1) {
        game.reset();
        launcher::LaunchOptions o;
        o.quality = quality;
        o.headless = true;
        o.scene = "GameScene";
        o.prefsDir = prefsDir;
        game = std::make_unique<launcher::Game>(o);
        engine::Log::clear();
        gameplay::parking::resetRunStatus();
        started_ = false;
    }
    bool started_ = false;
};
