/*
 * Starts a Python child process that serves a folder over HTTP, and learns its port from the first
 * number the child prints into a pipe. The constructor blocks until that number arrives or the
 * pipe ends, so afterwards running() tells whether url() can be used. The child appends requests
 * to a log beside the served folder, which requests() reads afresh at each call.
 */
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A real HTTP server for the cross-promotion tests: Python's http.server on a free local port,
// serving `root`, with every requested path appended to a log.
class PromoServer {
public:
    explicit PromoServer(std::filesystem::path root) : root_(std::move(root)), log_(root_.string() + ".requests") {
        std::filesystem::remove(log_);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = std::string(HAULIER_SOURCE_DIR) + "/tests/toolkit/promo_server.py";
        std::vector<std::string> args = {"python3", "-u", script, root_.string(), log_.string()};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must stay unchanged until the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        extern char** environ;
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its write end; otherwise a child that died without printing would leave
        // the read below waiting forever.
        close(out[1]);
        std::FILE* f = fdopen(out[0], "r");
        if (f && std::fscanf(f, "%d", &port_) != 1) port_ = 0;
        if (f) std::fclose(f);
    }
    ~PromoServer() { stop(); }

    bool running() const { return pid_ > 0 && port_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void stop() {
        // Process id 0 would make kill() signal the whole process group. It also makes a second
        // stop harmless, as when the destructor follows an explicit one.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // The paths requested so far, in order.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path log_;
    pid_t pid_ = 0;
    int port_ = 0;
};
