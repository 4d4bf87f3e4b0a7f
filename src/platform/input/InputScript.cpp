/*
 * Turns the text of an input script into a list of timed events, one per line. load() reads the
 * file and hands it to parse(), which strips the comment from each line and lets a LineParser take
 * it apart word by word. A bad line is logged and recorded in errors with its file name and line
 * number, then skipped, so one pass reports the problems of the whole script. Accepted events are
 * in order of time.
 */
#include "platform/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

// The carriage return counts as space so that lines ending in CR LF parse cleanly; load() opens
// the file in binary mode and parse() splits only at the line feed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment: one that starts the line, or a '#' after white space.
std::string_view withoutComment(std::string_view line) {
    line = trim(line);
    if (!line.empty() && line.front() == '#') return {};
    // A '#' inside a word is kept: "/Menu/Item#2" stays whole, while "/Menu/Item #2" is cut to
    // "/Menu/Item". Index 0 was handled above, so line[i - 1] exists.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '#' && isSpace(line[i - 1])) return trim(line.substr(0, i));
    }
    return line;
}

// Splits off the first word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

// The whole word must be used up, so "1.5x" fails. The isfinite test is needed because from_chars
// accepts "inf" and "nan".
bool parseNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    const char* first = word.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    const auto [end, ec] = std::from_chars(first, word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Consumes one line from the front of rest. Each step returns false on failure and its caller
// returns at once, so error keeps the first problem found. Both views point into the script text,
// which must outlive the parser.
struct LineParser {
    std::string_view rest;
    std::string error;

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    bool number(const char* what, double& out) {
        const std::string_view word = nextWord(rest);
        if (word.empty()) return fail(std::string("missing ") + what);
        if (!parseNumber(word, out)) return fail("bad number '" + std::string(word) + "' for " + what);
        return true;
    }

    bool position(glm::vec2& out) {
        double x = 0.0;
        double y = 0.0;
        if (!number("x", x) || !number("y", y)) return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    // Rejects leftover words, so an extra argument is an error and is not silently dropped.
    bool end() {
        if (!rest.empty()) return fail("unexpected '" + std::string(rest) + "' at the end of the line");
        return true;
    }

    // Shared by the long form "pointer move 10 20" and the short form "move 10 20"; the caller
    // passes the action word in both cases.
    bool pointer(std::string_view action, ScriptEvent& event) {
        if (action == "down") {
            event.kind = ScriptEventKind::PointerDown;
        } else if (action == "move") {
            event.kind = ScriptEventKind::PointerMove;
        } else if (action == "up") {
            event.kind = ScriptEventKind::PointerUp;
        } else {
            return fail("pointer action must be down, move or up, not '" + std::string(action) + "'");
        }
        return position(event.position) && end();
    }

    // Expects the time first, then a verb, then what that verb needs: "0.5 pointer down 10 20"
    // gives time 0.5, PointerDown and position (10, 20). On failure the event may be half filled,
    // and parse() discards it.
    bool event(ScriptEvent& event) {
        if (!number("time", event.time)) return false;
        if (event.time < 0.0) return fail("negative time");
        const std::string_view verb = nextWord(rest);
        if (verb.empty()) return fail("missing event after the time");
        if (verb == "key") {
            const std::string_view action = nextWord(rest);
            if (action == "down") {
                event.kind = ScriptEventKind::KeyDown;
            } else if (action == "up") {
                event.kind = ScriptEventKind::KeyUp;
            } else {
                return fail("key action must be down or up, not '" + std::string(action) + "'");
            }
            const std::string_view name = nextWord(rest);
            if (name.empty()) return fail("missing key name");
            const auto key = keyFromName(name);
            if (!key) return fail("unknown key name '" + std::string(name) + "'");
            event.key = *key;
            return end();
        }
        if (verb == "pointer") return pointer(nextWord(rest), event);
        // There is no short form for "down"; it must be written "pointer down".
        if (verb == "move" || verb == "up") return pointer(verb, event);
        if (verb == "press") {
            // The path is the rest of the line: object names may hold spaces.
            if (rest.empty()) return fail("missing object path after press");
            if (rest.front() != '/') return fail("object path must start with '/': '" + std::string(rest) + "'");
            event.kind = ScriptEventKind::Press;
            event.path = std::string(rest);
            return true;
        }
        // As with press, the rest of the line is taken whole, so file names may hold spaces, but a
        // '#' after a space still starts a comment.
        if (verb == "screenshot") {
            if (rest.empty()) return fail("missing file name after screenshot");
            event.kind = ScriptEventKind::Screenshot;
            event.path = std::string(rest);
            return true;
        }
        if (verb == "jump") {
            event.kind = ScriptEventKind::Jump;
            if (!number("metres", event.metres)) return false;
            if (event.metres < 0.0) return fail("negative distance for jump");
            return end();
        }
        if (verb == "quit") {
            event.kind = ScriptEventKind::Quit;
            return end();
        }
        return fail("unknown event '" + std::string(verb) + "'");
    }
};

}  // namespace

InputScript InputScript::parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    script.fileName = std::string(fileName);
    double lastTime = 0.0;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // Counted before blank and comment lines are skipped, so that reported numbers match the
        // file.
        ++lineNumber;

        const std::string_view line = withoutComment(raw);
        if (line.empty()) continue;

        LineParser parser{line, {}};
        ScriptEvent event;
        event.line = lineNumber;
        bool good = parser.event(event);
        // Equal times are allowed, so several events can share one moment. The test runs only on a
        // good line, or it could overwrite the parser's own error.
        if (good && event.time < lastTime) {
            std::ostringstream message;
            message << "time " << event.time << " goes backwards (previous event at " << lastTime << ")";
            parser.error = message.str();
            good = false;
        }
        if (!good) {
            std::string message = script.fileName + ":" + std::to_string(lineNumber) + ": " + parser.error;
            Log::error("Input script " + message);
            script.errors.push_back(std::move(message));
            continue;
        }
        // Only accepted events move the time forward. After events at 1 and a rejected line at
        // 0.5, a line at 1.2 is still accepted.
        lastTime = event.time;
        script.events.push_back(std::move(event));
    }
    return script;
}

// Does not throw when the file is missing: the result has no events and one entry in errors. An
// empty file gives neither events nor errors.
InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    // Checked separately because opening a folder as a file stream succeeds on some platforms. The
    // error code overload reports failure without throwing, and a missing path then fails at the
    // open.
    const bool folder = std::filesystem::is_directory(path, ec);
    std::ifstream file;
    if (!folder) file.open(path, std::ios::binary);
    if (folder || !file) {
        InputScript script;
        script.fileName = path;
        script.errors.push_back(path + (folder ? ": is a folder, not an input script" : ": cannot open the input script"));
        Log::error("Input script " + script.errors.back());
        return script;
    }
    std::ostringstream content;
    content << file.rdbuf();
    // The temporary string lives until parse() returns, so the views into it stay valid
    // throughout.
    return parse(content.str(), path);
}

}  // namespace engine
