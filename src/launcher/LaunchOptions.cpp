#include "launcher/LaunchOptions.h"

#include <charconv>

namespace launcher {
namespace {

template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string usage() {
    return "usage: haulier [--headless] [--frames N] [--seconds S] [--seed N] [--prefs-dir DIR]\n"
           "               [--script FILE] [--scene NAME] [--log-level debug|info|warning|error|off]\n"
           "               [--screenshot PATH] [--autopilot] [--quality 0-5]\n";
}

std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.frames) || o.frames < 0) {
                error = "--frames: not a frame count: " + *v;
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            const std::string* v = value("--seconds");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.seconds) || o.seconds < 0) {
                error = "--seconds: not a number of seconds: " + *v;
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.seed)) {
                error = "--seed: not a whole number: " + *v;
                return std::nullopt;
            }
        } else if (a == "--quality") {
            const std::string* v = value("--quality");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.quality) || o.quality < 0 || o.quality > 5) {
                error = "--quality: not a quality level 0 to 5: " + *v;
                return std::nullopt;
            }
        } else if (a == "--prefs-dir") {
            const std::string* v = value("--prefs-dir");
            if (!v) return std::nullopt;
            o.prefsDir = *v;
        } else if (a == "--script") {
            const std::string* v = value("--script");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--log-level") {
            const std::string* v = value("--log-level");
            if (!v) return std::nullopt;
            if (!engine::Log::parseLevel(*v, o.logLevel)) {
                error = "--log-level: unknown level: " + *v;
                return std::nullopt;
            }
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace launcher
