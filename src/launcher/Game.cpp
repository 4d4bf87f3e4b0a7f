#include "launcher/Game.h"

#include <cstdio>
#include <iostream>

#include "content/Content.h"
#include "launcher/RunSummary.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace launcher {

Game::Game(LaunchOptions options) : options_(std::move(options)) {}

Game::~Game() {
    if (engine_) engine_->prefs().save();
    // Systems go first; components that outlive them find none and skip releasing.
    input_.reset();
    physics_.reset();
    audio_.reset();
}

bool Game::start() {
    engine::Log::setPrintLevel(options_.logLevel);
    engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{options_.headless || true, options_.seed});
    const std::filesystem::path prefsDir = options_.prefsDir.empty() ? engine::Prefs::defaultFolder() : options_.prefsDir;
    if (!options_.prefsDir.empty()) engine::DeviceInfo::setPersistentDataPath(options_.prefsDir);
    engine_->prefs().open(prefsDir / "prefs.json");
    input_ = std::make_unique<engine::InputSystem>(*engine_);
    if (!options_.script.empty()) {
        engine::InputScript script = engine::InputScript::load(options_.script.string());
        if (!script.ok()) return false;  // each bad line is already logged with its number
        input_->setScript(std::move(script));
    }
    physics_ = std::make_unique<engine::PhysicsSystem>(*engine_);
    audio_ = std::make_unique<engine::AudioEngineSystem>(
        *engine_, engine_->headless() ? engine::AudioOutput::Null : engine::AudioOutput::Device);
    content::registerAll(*engine_);
    const std::string first = options_.scene.empty() ? content::kStartupScene : options_.scene;
    if (!engine_->scenes().hasScene(first)) {
        engine::Log::error("unknown scene: " + first);
        return false;
    }
    engine_->scenes().loadSceneNow(first);
    return true;
}

void Game::stepFrame() {
    engine_->stepHeadless();
    ++frames_;
}

bool Game::finished() const {
    if (engine_->quitRequested()) return true;
    if (options_.frames >= 0 && frames_ >= options_.frames) return true;
    if (options_.seconds >= 0 && engine_->time().realtimeSinceStartup + 1e-9 >= options_.seconds) return true;
    return false;
}

int Game::run() {
    if (!start()) return 1;
    while (!finished()) stepFrame();
    std::cout << RunSummary::collect(*engine_, frames_).dump() << std::endl;
    return 0;
}

int runGame(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "haulier: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    engine::Resources::setRoots(engine::Resources::defaultRoots(argc > 0 ? argv[0] : "haulier"));
    Game game(*options);
    return game.run();
}

}  // namespace launcher
