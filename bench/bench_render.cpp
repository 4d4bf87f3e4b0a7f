// Frame time of the real game while driving, as a player sees it at 1280 x 720: the truck and
// trailer on the autopilot's route with traffic, the sky, the route line and the HUD, drawn by
// the GL renderer under a private Xvfb.
//   bench_render [FRAMES] [--shot PNG] [--weather NAME] [game options, e.g. --quality 5 --clock "2026-06-21 23:30"]
// --shot writes the last measured frame, to hold the picture of one build against another's;
// --clock sets the time of day and --weather (Clear, Rain, Storm, ...) the sky, both through the
// time-and-weather screen.
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/GameController.h"
#include "launcher/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VirtualDisplay.h"
#include "platform/ui/Press.h"

namespace {

void stepFrames(launcher::Game& game, int frames) {
    for (int i = 0; i < frames; ++i) game.stepFrame();
}

bool stepUntil(launcher::Game& game, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) game.stepFrame();
    return done();
}

bool press(launcher::Game& game, const char* path) {
    if (!engine::press(path)) {
        std::fprintf(stderr, "bench_render: cannot press %s\n", path);
        return false;
    }
    stepFrames(game, 30);
    return true;
}

// One GL query per measured frame, read after the last one: reading a result waits for the
// driver, which would stop it drawing a frame while the game works on the next.
class FrameQueries {
public:
    FrameQueries(GLenum target, int frames) : target_(target), ids_(std::size_t(frames)) {
        glGenQueries(frames, ids_.data());
    }
    ~FrameQueries() { glDeleteQueries(GLsizei(ids_.size()), ids_.data()); }
    FrameQueries(const FrameQueries&) = delete;
    FrameQueries& operator=(const FrameQueries&) = delete;
    void begin(int frame) { glBeginQuery(target_, ids_[std::size_t(frame)]); }
    void end() { glEndQuery(target_); }
    std::vector<std::uint64_t> results() const {
        std::vector<std::uint64_t> out;
        for (GLuint id : ids_) {
            GLuint64 n = 0;
            glGetQueryObjectui64v(id, GL_QUERY_RESULT, &n);
            out.push_back(n);
        }
        return out;
    }

private:
    GLenum target_;
    std::vector<GLuint> ids_;
};

// CPU time of the whole process (the driver's rasterizer threads too): steadier than the wall
// clock on a machine that others load.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// CPU time of the calling thread alone: the game and the driver's vertex and binning work, which
// no rasterizer thread shares.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string shot, weather;
    std::vector<std::string> gameArgs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) shot = argv[++i];
        else if (std::strcmp(argv[i], "--weather") == 0 && i + 1 < argc) weather = argv[++i];
        else if (i == 1 && std::atoi(argv[i]) > 0) frames = std::max(10, std::atoi(argv[i]));
        else gameArgs.emplace_back(argv[i]);
    }
    std::string error;
    std::optional<launcher::LaunchOptions> parsed = launcher::parseCommandLine(gameArgs, error);
    if (!parsed) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 2;
    }
    if (!engine::VirtualDisplay::available()) {
        std::puts("bench_render: Xvfb is not installed");
        return 1;
    }
    engine::VirtualDisplay display(1280, 720);
    if (!display.isRunning()) {
        std::puts("bench_render: Xvfb does not start");
        return 1;
    }
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("haulier-bench-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefs);
    // The bench lies in bench/ of the build tree, the assets one folder up.
    std::vector<std::filesystem::path> roots = engine::Resources::defaultRoots(argv[0]);
    if (!roots.empty()) roots.push_back(roots.back().parent_path().parent_path() / "assets");
    engine::Resources::setRoots(roots);

    launcher::LaunchOptions options = *parsed;
    options.scene = "GameScene";
    options.prefsDir = prefs;
    if (options.logLevel == engine::LogLevel::Warning) options.logLevel = engine::LogLevel::Error;
    options.frames = 1L << 40;  // fixed frame time, no frame pacing: as fast as it draws
    options.windowWidth = 1280;
    options.windowHeight = 720;
    options.autopilot = true;
    int status = 0;
    {
        launcher::Game game(options);
        if (!game.start()) return 1;
        stepFrames(game, 150);  // the garage settles
        // The README's short mission: out of the MUNICH lot on the autopilot, traffic about.
        if (!press(game, "/HUDS/Huds/MenuDefault/Trucks/montsubishitow") ||
            !press(game, "/HUDS/Huds/MenuDefault/Missions/Viewport/Content/MUNICH/MUNICH") ||
            !press(game, "/HUDS/Huds/MenuDefault/Play"))
            return 1;
        if (!stepUntil(game, [] { return GameController::inGame; }, 900)) {
            std::puts("bench_render: the drive does not start");
            return 1;
        }
        // A given clock or weather takes effect as a player sets it: through the time-and-weather screen.
        const std::string pick = "/HUDS/Huds/MenuTimeAndWeather/Weather/" + (weather.empty() ? std::string("Clear") : weather);
        if ((options.clock || !weather.empty()) &&
            (!press(game, "/HUDS/Huds/GameHUD/PauseButton") || !press(game, "/HUDS/Huds/MenuPause/TimeWeather") ||
             !press(game, pick.c_str()) ||
             !press(game, "/HUDS/Huds/MenuTimeAndWeather/Resume") || !press(game, "/HUDS/Huds/MenuPause/Resume")))
            return 1;
        stepFrames(game, 240);  // out of the lot and onto the road

        engine::RenderSystem& render = *engine::RenderSystem::current();
        // Fragments shaded: the fragment shader's invocations where the driver counts them (they
        // include those the early depth test then drops), else the samples that pass the depth test.
        const bool invocations = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
        FrameQueries counter(invocations ? GL_FRAGMENT_SHADER_INVOCATIONS_ARB : GL_SAMPLES_PASSED, frames);
        FrameQueries passing(GL_SAMPLES_PASSED, frames);
        std::vector<double> ms, cpu, mainCpu;
        std::vector<int> drawCalls, submissions, triangles;
        // A frame's time is the game loop's period: the driver finishes drawing one frame while
        // the game updates the next, so no frame is waited for on its own.
        glFinish();
        for (int f = 0; f < frames; ++f) {
            counter.begin(f);
            if (invocations) passing.begin(f);
            const double c0 = processCpuMs(), m0 = threadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            game.stepFrame();
            const auto t1 = std::chrono::steady_clock::now();
            mainCpu.push_back(threadCpuMs() - m0);
            cpu.push_back(processCpuMs() - c0);
            if (invocations) passing.end();
            counter.end();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            drawCalls.push_back(render.lastFrame().drawCalls);
            submissions.push_back(render.lastFrame().submissions);
            triangles.push_back(render.lastFrame().triangles);
        }
        const std::vector<std::uint64_t> shaded = counter.results();
        std::vector<std::uint64_t> passed = invocations ? passing.results() : std::vector<std::uint64_t>{};
        const auto median = [](auto v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double worst = *std::max_element(ms.begin(), ms.end());
        if (!shot.empty()) {
            // The last frame once more into the back buffer, which the swap left undefined.
            render.renderer().renderFrame(render.world(), &render.screen(), render.windowSize());
            engine::Image image;
            if (!render.readPixels(image) || !engine::writePng(shot, image)) {
                std::fprintf(stderr, "bench_render: cannot write %s\n", shot.c_str());
                status = 1;
            }
        }
        std::printf("%d frames of driving at 1280 x 720, quality %d; shaded pixels counted as %s\n", frames,
                    game.engine().quality().effectiveLevel(),
                    invocations ? "fragment shader invocations" : "samples passed");
        if (passed.empty()) passed = shaded;
        std::printf("{\"median_ms\":%.3f,\"worst_ms\":%.3f,\"median_cpu_ms\":%.3f,\"median_main_thread_cpu_ms\":%.3f,\"draw_calls\":%d,"
                    "\"shaded_pixels_per_frame\":%llu,\"shaded_per_screen_pixel\":%.2f,"
                    "\"depth_passed_pixels_per_frame\":%llu,\"triangles\":%d,\"gl_draw_submissions\":%d}\n",
                    median(ms), worst, median(cpu), median(mainCpu), median(drawCalls), static_cast<unsigned long long>(median(shaded)),
                    double(median(shaded)) / (1280.0 * 720.0), static_cast<unsigned long long>(median(passed)),
                    median(triangles), median(submissions));
    }
    std::filesystem::remove_all(prefs);
    return status;
}
