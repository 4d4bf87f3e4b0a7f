/*
 * Runs the game from the command line to the exit code. runGame() parses the arguments and hands
 * them to a Game, whose run() calls start(), repeats stepFrame() until finished(), then saves and
 * prints one JSON summary line. start() builds the engine first, then preferences, input, physics,
 * audio and rendering, and only then the UI, the content and the first scene, since each stage
 * uses earlier ones. With a window, a drawn frame stays pending until present() swaps it, which
 * may happen at several points of the loop.
 */
#include "launcher/Game.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "autopilot/Autopilot.h"
#include "autopilot/RouteJump.h"
#include "platform/sky/DeviceClock.h"
#include "weather/WeatherRunSummary.h"
#include "content/Content.h"
#include "gameplay/FrameLimitSetting.h"
#include "gameplay/parking/MissionStatus.h"
#include "shared/RunSummary.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/GLRenderer.h"
#include "platform/ui/FontTextLayout.h"
#include "platform/ui/Press.h"
#include "platform/ui/UIDump.h"
#include "toolkit/VXTools.h"
#include "traffic/TrafficStats.h"

namespace launcher {
namespace {
// The steady clock never runs backwards when the system time is changed, so frame times taken as
// differences cannot turn negative.
double clockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Game::Game(LaunchOptions options) : options_(std::move(options)) {}

// Only puts the values into the preferences; the callers save the store afterwards. Runs that did
// not use the remembered window leave it untouched.
void Game::rememberWindow() {
    if (!window_ || !rememberWindow_) return;
    engine::Prefs& prefs = engine_->prefs();
    prefs.setInt(kWindowFullscreenKey, window_->isFullscreen() ? 1 : 0);
    // A fullscreen window's size is the display's: keep the windowed one for next time.
    if (window_->isFullscreen()) return;
    const glm::ivec2 size = window_->windowSize();
    const glm::ivec2 at = window_->position();
    if (size.x <= 0 || size.y <= 0) return;
    prefs.setInt(kWindowWidthKey, size.x);
    prefs.setInt(kWindowHeightKey, size.y);
    prefs.setInt(kWindowXKey, at.x);
    prefs.setInt(kWindowYKey, at.y);
}

bool Game::writeUIDump(const std::filesystem::path& path) {
    const std::string json = engine::uiDumpJson(engine::dumpVisibleUI(ui_->screenSize()));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    // Close before testing the stream: buffered output may reach the disk only here, and a full
    // disk would otherwise go unnoticed.
    out.close();
    if (!out) {
        engine::Log::error("--ui-dump: cannot write " + path.string());
        return false;
    }
    return true;
}

Game::~Game() {
    // Covers the ways out that skip the save in run(), such as a failed UI dump. It has to come
    // first, while the window and the engine still exist.
    if (engine_ && !savedAtEnd_) {
        rememberWindow();
        engine_->prefs().save();
    }
    // Systems go first; components that outlive them find none and skip releasing.
    uiBridge_.reset();
    ui_.reset();
    input_.reset();
    physics_.reset();
    audio_.reset();
    if (engine_) {
        // The scenes hold GL objects through the render world: drop them while the context lives.
        for (engine::Scene* s : engine_->world().loadedScenes()) engine_->world().unloadScene(*s);
    }
    // The renderer goes before the window because its GL objects need the window's context.
    render_.reset();
    engine_.reset();
    window_.reset();
}

bool Game::openWindow() {
    engine::WindowSettings settings;
    // Fixed runs (screenshots, frame counts) never read the remembered window, so they replay.
    const bool played = options_.frames < 0 && options_.screenshot.empty();
    engine::Prefs& prefs = engine_->prefs();
    // A size from the options wins over the remembered one, which counts only when both sides are
    // positive. The remembered position below applies to a played run in either case.
    if (options_.windowWidth > 0) {
        settings.width = options_.windowWidth;
        settings.height = options_.windowHeight;
    } else {
        settings.fitDisplay = true;
        if (played && prefs.getInt(kWindowWidthKey) > 0 && prefs.getInt(kWindowHeightKey) > 0) {
            settings.width = prefs.getInt(kWindowWidthKey);
            settings.height = prefs.getInt(kWindowHeightKey);
        }
    }
    // Tests for the keys instead of positive values, because a window position can rightly be 0,
    // or negative on a display left of or above the main one.
    if (played && prefs.hasKey(kWindowXKey) && prefs.hasKey(kWindowYKey)) {
        settings.hasPosition = true;
        settings.x = prefs.getInt(kWindowXKey);
        settings.y = prefs.getInt(kWindowYKey);
    }
    settings.fullscreen = played && prefs.getInt(kWindowFullscreenKey) == 1;
    settings.presentFromThread = true;
    rememberWindow_ = played;
    window_ = std::make_unique<engine::Window>(settings);
    if (!window_->isOpen()) {
        engine::Log::error("cannot open the game window (is there a display?); use --headless to run without one");
        return false;
    }
    auto gl = engine::GLRenderer::create();
    if (!gl) {
        engine::Log::error("the graphics driver cannot run the game's OpenGL 3.3 shaders");
        return false;
    }
    // Taken before the move below. The renderer itself stays at the same heap address, so the hook
    // can use this reference while render_ owns it.
    engine::GLRenderer& target = *gl;
    render_ = std::make_unique<engine::RenderSystem>(*engine_, std::move(gl), window_->drawableSize());
    // Runs before each draw. The previous frame has to be swapped out first; only then is the
    // framebuffer for the new one requested, since its drawing would otherwise go over a frame not
    // yet shown.
    render_->setBeforeDraw([this, &target] {
        present();
        target.setWindowFramebuffer(window_->beginFrame(render_->windowSize()));
    });
    return true;
}

bool Game::start() {
    engine::Log::setPrintLevel(options_.logLevel);
    engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{options_.headless, options_.seed});
    // A played game reads the real clock; headless and fixed-frame runs a fixed one, so they replay.
    const bool fixedRun = options_.headless || options_.frames >= 0 || !options_.screenshot.empty();
    // An explicit clock beats everything, then the request for the system clock, then the kind of
    // run. A headless run can thus still use real time when asked to.
    if (options_.clock) DeviceClock::setFixed(*options_.clock);
    else if (options_.systemClock || !fixedRun) DeviceClock::useSystemClock();
    else DeviceClock::setFixed(LocalDateTime{});
    const std::filesystem::path prefsDir = options_.prefsDir.empty() ? engine::Prefs::defaultFolder() : options_.prefsDir;
    // Two runs on one store would write stale progress over each other's.
    prefsLock_ = engine::FolderLock(prefsDir);
    if (prefsLock_.state() == engine::FolderLock::State::HeldByAnother) {
        engine::Log::error("the game is already running with the preference folder " + prefsDir.string() +
                           "; close it first or pick another folder with --prefs-dir");
        return false;
    }
    // Only a folder held by another run stops the start; when locking fails for some other reason,
    // the game goes on with a warning.
    if (!prefsLock_.held()) engine::Log::warning("preference folder not locked: " + prefsLock_.problem());
    if (!options_.prefsDir.empty()) engine::DeviceInfo::setPersistentDataPath(options_.prefsDir);
    engine_->prefs().open(prefsDir / "prefs.json");
    input_ = std::make_unique<engine::InputSystem>(*engine_);
    // On mobile platforms the mouse stands in for a finger.
    input_->input().setMouseActsAsTouch(VXTools::isMobilePlatform());
    if (!options_.script.empty()) {
        engine::InputScript script = engine::InputScript::load(options_.script.string());
        if (!script.ok()) return false;  // each bad line is already logged with its number
        input_->setScript(std::move(script));
    }
    physics_ = std::make_unique<engine::PhysicsSystem>(*engine_);
    const engine::AudioOutput output = !options_.audioOut.empty() ? engine::AudioOutput::Loopback
                                       : engine_->headless()      ? engine::AudioOutput::Null
                                                                  : engine::AudioOutput::Device;
    audio_ = std::make_unique<engine::AudioEngineSystem>(*engine_, output);
    // Give up now if recording was asked for but is not running, rather than play the whole run
    // and have nothing to write at the end.
    if (!options_.audioOut.empty() && !audio_->recording()) return false;
    // Headroom: the engine, the radio and the horn together stay below full scale.
    audio_->audio().setMasterVolume(0.5f);
    // Both branches must leave render_ set and the input's screen size known, because startUI()
    // uses the renderer's size.
    if (options_.headless) {
        const glm::ivec2 size = options_.windowWidth > 0 ? glm::ivec2(options_.windowWidth, options_.windowHeight)
                                                         : glm::ivec2(1280, 720);
        render_ = std::make_unique<engine::RenderSystem>(*engine_, std::make_unique<engine::NullRenderer>(false), size);
        input_->input().setScreenSize(size);
    } else {
        if (!openWindow()) return false;
        input_->openDevices();
        const glm::ivec2 size = window_->drawableSize();
        // The automatic quality judges the machine by its display, not by the window we opened.
        const glm::ivec2 display = window_->displaySize();
        engine_->device().screenWidth = display.x;
        engine_->device().screenHeight = display.y;
        input_->input().setScreenSize(size);
    }
    // A given screen size comes before the window size; with neither, the device values stay as
    // they are. Windowed runs have already taken theirs from the display.
    if (options_.headless && options_.screenWidth > 0) {
        engine_->device().screenWidth = options_.screenWidth;
        engine_->device().screenHeight = options_.screenHeight;
    } else if (options_.headless && options_.windowWidth > 0) {
        // A headless window fills its display.
        engine_->device().screenWidth = options_.windowWidth;
        engine_->device().screenHeight = options_.windowHeight;
    }
    // A negative quality means that no level was asked for.
    if (options_.quality >= 0) engine_->quality().setLevel(options_.quality, true);
    startUI();
    content::registerAll(*engine_);
    gameplay::parking::registerRunSummaryFields();
    weather::registerRunSummaryFields();
    traffic::registerRunSummaryFields();
    if (options_.autopilot) autopilot::enableAutopilot(*engine_);
    const std::string first = options_.scene.empty() ? content::kStartupScene : options_.scene;
    // Checked before loading, so a mistyped scene name ends in a logged error and a failed start.
    if (!engine_->scenes().hasScene(first)) {
        engine::Log::error("unknown scene: " + first);
        return false;
    }
    engine_->scenes().loadSceneNow(first);
    // Read after the scene has loaded; otherwise the first step would receive the loading time as
    // its frame time.
    lastFrameClock_ = clockSeconds();
    return true;
}

// Needs input_ and render_ to exist already. The UI system is made before the bridge, which holds
// on to it, and the destructor releases them in the opposite order.
void Game::startUI() {
    ui_ = std::make_unique<engine::UISystem>(*engine_);
    ui_->setInput(&input_->input());
    ui_->setScreenSize(glm::vec2(render_->windowSize()));
    ui_->setBuildsDrawList(!options_.headless);  // nothing draws it headless
    uiBridge_ = std::make_unique<UIRenderBridge>(*engine_, *ui_, *render_);
    auto fonts = std::make_unique<engine::FontTextLayout>(engine::FontSet::loadDefault(), uiBridge_->atlasTextureId());
    // The bridge gets a plain pointer while ownership moves on to the UI system in the next line,
    // so this call must come before the move.
    uiBridge_->setFontLayout(fonts.get());
    ui_->setTextEngine(std::move(fonts));
    input_->setPressHandler([](const std::string& path) { return engine::press(path); });
    input_->setJumpHandler([this](float metres) { return autopilot::jumpAlongRoute(engine_->world(), metres); });
}

// Called once per windowed frame, before the engine steps, so that this frame's game work sees the
// newest events and window size.
void Game::pumpWindow() {
    window_->pollEvents(events_);
    for (const SDL_Event& e : events_) {
        // Repeats are ignored, or holding F11 would flip between window and fullscreen again and
        // again. The key press is still queued for the game like any other event.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            window_->setFullscreen(!window_->isFullscreen());
        }
        input_->queueEvent(e);
    }
    if (window_->quitRequested()) engine_->quit();
    if (engine_->screenNeverSleeps() && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
    // Renderer, UI and input must agree on one size; if one kept the old size, clicks would no
    // longer match what is drawn.
    if (window_->resized()) {
        render_->setWindowSize(window_->drawableSize());
        ui_->setScreenSize(glm::vec2(window_->drawableSize()));
        input_->input().setScreenSize(window_->drawableSize());
    }
    // Losing focus silences the game; coming back undoes only that (a paused game stays paused).
    if (window_->focusLost() && !engine_->audioPaused()) {
        engine_->setAudioPaused(true);
        audioPausedByFocus_ = true;
    }
    if (window_->focusGained() && audioPausedByFocus_) {
        engine_->setAudioPaused(false);
        audioPausedByFocus_ = false;
    }
}

void Game::stepFrame() {
    // Without a window there is nothing to present and no pacing, so headless frames follow each
    // other as fast as they can be computed.
    if (!window_) {
        engine_->stepHeadless();
        ++frames_;
        return;
    }
    pumpWindow();
    // Taken once and used both for this step and as the start of the next, so no time is lost
    // between frames: readings of 10.000 and 10.016 give a step of 0.016 s.
    const double now = clockSeconds();
    // Screenshot runs use the fixed frame time, so the picture is the same every run.
    const bool fixed = !options_.screenshot.empty() || options_.frames >= 0;
    engine_->step(fixed ? engine_->headlessFrameTime() : now - lastFrameClock_);
    lastFrameClock_ = now;
    ++frames_;
    // The frame has already been counted, so finished() tells here whether it was the last. With a
    // limit of 60, the picture is taken after the 60th step.
    if (finished() && !options_.screenshot.empty()) writeScreenshot(options_.screenshot);
    for (const std::string& path : input_->takeScreenshotRequests()) writeScreenshot(path);
    // The frame is shown just before the next one draws (the render system's hook), after that
    // one's update: the driver rasterizes this frame meanwhile, as a GPU would.
    presentPending_ = true;
    // A presenter thread shows it without holding up this one: hand it over now.
    if (window_->presentsFromThread()) present();
    else window_->flush();
    // Fixed-step runs (screenshots, frame counts) go as fast as they can.
    if (fixed) return;
    // Worked out anew each frame, so a changed frame limit setting takes effect without a restart.
    pacer_.setTarget(static_cast<float>(gameplay::frame_limit::effective(options_.fps, engine_->prefs(), engine_->time().targetFrameRate)));
    const double done = clockSeconds();
    const double wait = pacer_.waitBeforeNextFrame(done);
    // With vsync the swap itself already sets the pace, and with no time to spare the next frame
    // should start at once.
    if (wait <= 0 || window_->vsyncActive()) return;
    // Time to spare: show the frame at once rather than a sleep later.
    present();
    // Showing the frame took part of the wait, so only the rest is slept: with 8 ms to wait and 3
    // ms spent in present(), 5 ms remain.
    const double left = done + wait - clockSeconds();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// Called from the draw hook, from stepFrame() and from run(); the flag makes sure that a frame is
// swapped only once, whichever call comes first.
void Game::present() {
    if (!presentPending_ || !window_) return;
    presentPending_ = false;
    window_->swapBuffers();
}

bool Game::writeScreenshot(const std::filesystem::path& path) {
    engine::Image image;
    if (!render_->readPixels(image) || !engine::writePng(path.string(), image)) {
        engine::Log::error("cannot write the screenshot " + path.string());
        return false;
    }
    return true;
}

// A negative limit means none, and a frame limit of 0 ends the run before its first step.
bool Game::finished() const {
    if (engine_->quitRequested()) return true;
    if (options_.frames >= 0 && frames_ >= options_.frames) return true;
    // The small margin absorbs rounding in summed frame times: 0.9999999999 s counts as having
    // reached 1 s instead of costing one more frame.
    if (options_.seconds >= 0 && engine_->time().realtimeSinceStartup + 1e-9 >= options_.seconds) return true;
    return false;
}

int Game::run() {
    if (!start()) return 1;
    if (!options_.screenshot.empty() && options_.headless) {
        engine::Log::error("--screenshot needs the window; leave out --headless");
        return 1;
    }
    while (!finished()) stepFrame();
    present();  // the last frame too
    // A swap may still be under way on the presenter thread, so wait before going on to the
    // closing work.
    if (window_) window_->waitUntilShown();
    if (!options_.uiDump.empty() && !writeUIDump(options_.uiDump)) return 1;
    rememberWindow();
    engine_->prefs().save();
    // Tells the destructor that the store is written, so it does not save a second time.
    savedAtEnd_ = true;
    // Comes after the save, so a recording that cannot be written changes the exit code but costs
    // no progress.
    if (!options_.audioOut.empty() && !audio_->writeRecording(options_.audioOut.string())) return 1;
    nlohmann::json line = shared::RunSummary::collect(*engine_, frames_);
    line["hubs"] = engine_->world().findObjectsOfType<VXTools>(true).size();
    std::cout << line.dump() << std::endl;
    // A script or a test reading only the exit status must learn that progress was lost.
    if (options_.headless && engine_->prefs().failedSaves() > 0) return 1;
    return 0;
}

// Exit codes: 2 for a bad command line, 1 when the run fails, 0 for success or after printing the
// help.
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
    // Set before the Game is built, so that the resource folders are known when start() registers
    // content and loads the scene.
    engine::Resources::setRoots(engine::Resources::defaultRoots(argc > 0 ? argv[0] : "haulier"));
    Game game(*options);
    return game.run();
}

}  // namespace launcher
