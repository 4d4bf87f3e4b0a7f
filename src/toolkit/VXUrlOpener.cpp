/*
 * Checks a link against a fixed list of schemes, then hands it to xdg-open as a separate process.
 * In a headless engine the link is recorded in a process-wide list instead, and that counts as
 * success.
 */
#include "toolkit/VXUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

bool VXUrlOpener::isOpenable(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url) {
        // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    }
    // Web and mail links, and the stores' own review schemes.
    for (const char* scheme : {"https://", "http://", "mailto:", "market://", "macappstore://", "itms-apps://"})
        if (url.starts_with(scheme)) return true;
    return false;
}

std::vector<std::string>& VXUrlOpener::headlessOpened() {
    static std::vector<std::string> links;
    return links;
}

bool VXUrlOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        engine::Log::warning("not opening link '" + url + "': only web, mail and store links are opened");
        return false;
    }
    // Headless runs never start programs.
    if (engine::Engine::exists() && engine::Engine::current().headless()) {
        engine::Log::info("would open " + url);
        headlessOpened().push_back(url);
        return true;
    }
    // The argument vector needs writable characters, hence the copy.
    std::string urlCopy = url;
    char opener[] = "xdg-open";
    char* argv[] = {opener, urlCopy.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number, not -1; zero means the process started, not that a page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::error("cannot start xdg-open for " + url);
        return false;
    }
    // The wait runs on its own thread so that the caller never blocks on the browser.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap the opener
    return true;
}
