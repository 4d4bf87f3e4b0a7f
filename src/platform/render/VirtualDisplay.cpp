/*
 * Starts an Xvfb process and points DISPLAY at it until the object is destroyed. The constructor
 * looks the program up on PATH, spawns it with a pipe and reads the display number back before it
 * touches the environment. A failed step leaves pid_ at -1 and display_ empty, which the
 * destructor takes as nothing to stop or restore. X clients read DISPLAY when they connect, so the
 * object has to exist before they do.
 */
#include "platform/render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const auto candidate = std::filesystem::path(dir) / "Xvfb";
        // An empty entry would give the relative name Xvfb, looked up in the current directory, so
        // it is skipped.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

}  // namespace

bool VirtualDisplay::available() { return !findXvfb().empty(); }

VirtualDisplay::VirtualDisplay(int width, int height) {
    const std::string exe = findXvfb();
    if (exe.empty()) {
        Log::warning("virtual display: Xvfb is not installed");
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        Log::error("virtual display: no pipe");
        return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to the server
    // The server chooses a free display itself and writes its number to the pipe.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {exe, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change until the spawn has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, a server that died early would cause no end of file,
    // and the loop below would sit out its timeout.
    close(fds[1]);
    if (rc != 0) {
        Log::error("virtual display: cannot start Xvfb");
        pid_ = -1;
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads single bytes so as to stop right at the newline: "99" and a newline end up as ":99".
    // The 15 seconds start anew for each byte.
    while (poll(&p, 1, 15000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        Log::error("virtual display: Xvfb did not report a display");
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = old;
    }
    setenv("DISPLAY", display_.c_str(), 1);
    // Mesa's software rasteriser: the same pictures on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The final 0 keeps a value that is already set, whereas DISPLAY above is overwritten.
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Reaps the child, which would otherwise stay behind as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    if (!display_.empty()) {
        if (hadDisplay_) setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
}

}  // namespace engine
