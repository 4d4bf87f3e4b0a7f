/*
 * Turns the program's argument strings into a filled options record, or into an error text and no
 * record. One pass from left to right compares each argument with a chain of known flags; a flag
 * that takes a value also consumes the string after it, converts it and checks it before the loop
 * moves on. The first bad argument ends the parse. The one rule that spans two flags, audio output
 * needing a headless run, waits until the loop is over.
 */
#include "launcher/LaunchOptions.h"

#include <charconv>
#include <cmath>

namespace launcher {
namespace {

// from_chars stops at the first character it cannot use and still reports success, so the end
// check is what refuses "60fps", where 60 is read and ptr rests on the f. Empty text, a leading
// space, a plus sign and an overflowing number fail too. Trailing text fails after out has been
// written, so out is to be used only on true.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1920x1080": both sides whole numbers from 1 to 16384.
bool parseSize(const std::string& text, int& width, int& height) {
    // The first x splits the text, so "1920x1080x2" leaves "1080x2" for the height and
    // parseNumber() refuses it.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}

}  // namespace

// Flags and ranges are typed here by hand, apart from the parser's checks, so a changed limit such
// as 0-5 for quality has to be changed in both places.
std::string usage() {
    return "usage: haulier [--headless] [--frames N] [--seconds S] [--seed N] [--prefs-dir DIR]\n"
           "               [--script FILE] [--scene NAME] [--log-level debug|info|warning|error|off]\n"
           "               [--screenshot PATH] [--autopilot] [--fps N] [--audio-out FILE]\n"
           "               [--quality 0-5] [--screen WIDTHxHEIGHT] [--clock now|\"YYYY-MM-DD HH:MM\"]\n"
           "               [--size WIDTHxHEIGHT] [--ui-dump FILE]\n";
}

std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference: stepping it here makes the loop's own increment land behind the
        // value. The next string is taken as it stands, even if it looks like a flag, so "--scene
        // --headless" names a scene "--headless". The pointer refers into args and needs no copy.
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
            // Only notes the request and parses on, so a bad argument further along still yields
            // an error instead of the help.
            o.showHelp = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            // The default of -1 means no limit but cannot be typed; 0 is accepted.
            if (!parseNumber(*v, o.frames) || o.frames < 0) {
                error = "--frames: not a frame count: " + *v;
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            const std::string* v = value("--seconds");
            if (!v) return std::nullopt;
            // from_chars reads "inf" and "nan" as valid doubles, and nan < 0 is false, so the sign
            // test alone would let both through.
            if (!parseNumber(*v, o.seconds) || !std::isfinite(o.seconds) || o.seconds < 0) {
                error = "--seconds: not a number of seconds: " + *v;
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            // The target is unsigned, for which from_chars knows no minus sign, so "-1" is refused
            // and does not wrap round.
            if (!parseNumber(*v, o.seed)) {
                error = "--seed: not a whole number: " + *v;
                return std::nullopt;
            }
        } else if (a == "--prefs-dir") {
            const std::string* v = value("--prefs-dir");
            if (!v) return std::nullopt;
            // An empty path is how the record says that no folder was given, so an empty value
            // would silently select the user's data folder.
            if (v->empty()) {
                error = "--prefs-dir: the folder name is empty";
                return std::nullopt;
            }
            o.prefsDir = *v;
        } else if (a == "--script") {
            const std::string* v = value("--script");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--script: the file name is empty";
                return std::nullopt;
            }
            o.script = *v;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--clock") {
            const std::string* v = value("--clock");
            if (!v) return std::nullopt;
            bool system = false;
            const auto moment = DeviceClock::parse(*v, system);
            if (!moment) {
                error = "--clock: not \"now\" nor a date and time like \"2026-06-21 10:30\": " + *v;
                return std::nullopt;
            }
            o.systemClock = system;
            // For "now" the returned moment is dropped and only the flag above is kept.
            if (!system) o.clock = *moment;
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--fps") {
            const std::string* v = value("--fps");
            if (!v) return std::nullopt;
            // Parsed into a plain int because the option is an optional: unset leaves the stored
            // setting in force, while 0 is a real choice that overrides it.
            int fps = 0;
            if (!parseNumber(*v, fps) || fps < 0 || fps > 1000) {
                error = "--fps: not a frame rate from 0 (uncapped) to 1000: " + *v;
                return std::nullopt;
            }
            o.fps = fps;
        } else if (a == "--audio-out") {
            const std::string* v = value("--audio-out");
            if (!v) return std::nullopt;
            o.audioOut = *v;
        } else if (a == "--quality") {
            const std::string* v = value("--quality");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.quality) || o.quality < 0 || o.quality > 5) {
                error = "--quality: not a quality level from 0 to 5: " + *v;
                return std::nullopt;
            }
        } else if (a == "--screen") {
            const std::string* v = value("--screen");
            if (!v) return std::nullopt;
            if (!parseSize(*v, o.screenWidth, o.screenHeight)) {
                error = "--screen: not a size like 1920x1080: " + *v;
                return std::nullopt;
            }
        } else if (a == "--size") {
            const std::string* v = value("--size");
            if (!v) return std::nullopt;
            if (!parseSize(*v, o.windowWidth, o.windowHeight)) {
                error = "--size: not a window size like 1280x720: " + *v;
                return std::nullopt;
            }
        } else if (a == "--ui-dump") {
            const std::string* v = value("--ui-dump");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--ui-dump: the file name is empty";
                return std::nullopt;
            }
            o.uiDump = *v;
        } else if (a == "--log-level") {
            const std::string* v = value("--log-level");
            if (!v) return std::nullopt;
            if (!engine::Log::parseLevel(*v, o.logLevel)) {
                error = "--log-level: unknown level: " + *v;
                return std::nullopt;
            }
        } else {
            // Flags are compared as whole strings, so "--seed=5" and bare words without a flag end
            // here as well.
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    // Tested after the loop because --headless may stand behind --audio-out on the command line.
    if (!o.audioOut.empty() && !o.headless) {
        error = "--audio-out records headless runs only; add --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace launcher
