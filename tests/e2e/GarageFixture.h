#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/MenuController.h"
#include "gameplay/SetupMissionsByTruck.h"
#include "launcher/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Press.h"
#include "shared/Layers.h"

// The real game, headless, opened on the game scene with a fresh preference store.
struct GarageGame {
    std::filesystem::path prefsDir;
    std::unique_ptr<launcher::Game> game;

    explicit GarageGame(const std::string& name) {
        prefsDir = std::filesystem::temp_directory_path() / ("haulier-garage-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(prefsDir);
        std::filesystem::create_directories(prefsDir);
        engine::Resources::setRoots({std::string(HAULIER_BIN_DIR) + "/assets", std::string(HAULIER_SOURCE_DIR) + "/assets"});
        launcher::LaunchOptions o;
        o.headless = true;
        o.scene = "GameScene";
        o.prefsDir = prefsDir;
        game = std::make_unique<launcher::Game>(o);
        engine::Log::clear();
    }
    ~GarageGame() {
        game.reset();
        std::filesystem::remove_all(prefsDir);
    }

    engine::Engine& engine() { return game->engine(); }
    void seconds(float s) {
        const long frames = static_cast<long>(s * 60.0f + 0.5f);
        for (long i = 0; i < frames; ++i) game->stepFrame();
    }
    MenuController* menu() { return engine().world().findObjectOfType<MenuController>(); }
    SetupMissionsByTruck* missions() { return engine().world().findObjectOfType<SetupMissionsByTruck>(true); }
    bool press(const std::string& path) { return engine::press(path); }

    static std::string truckPath(const std::string& id) { return "/HUDS/Huds/MenuDefault/Trucks/" + id; }
    static std::string missionPath(const std::string& station) {
        return "/HUDS/Huds/MenuDefault/Missions/Viewport/Content/" + station + "/" + station;
    }
    static constexpr const char* kPlay = "/HUDS/Huds/MenuDefault/Play";

    // The road under a point, within `depth` metres below it.
    std::optional<engine::SceneRaycastHit> roadBelow(engine::vec3 at, float depth = 4.0f) {
        auto hit = engine::PhysicsSystem::current()->raycast(at + engine::vec3(0, 2, 0), {0, -1, 0}, depth + 2.0f,
                                                              1u << layers::Road);
        if (hit && hit->gameObject && hit->gameObject->tag() == "Road") return hit;
        return std::nullopt;
    }
};
