/*
 * Counts, keeps and prints messages through one process-wide state built on first use. Each write
 * passes three separate steps: the counters, the kept list and stderr. The print level governs the
 * last step alone, so a hidden warning is still counted.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kKeptEntries = 4096;

struct LogState {
    LogLevel printLevel = LogLevel::Warning;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::vector<LogEntry> entries;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* label(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    // Once the cap is reached the oldest entries stay and newer ones are dropped, while the
    // counters go on, so they can exceed the number of entries.
    if (level >= LogLevel::Warning && s.entries.size() < kKeptEntries) {
        s.entries.push_back({level, std::string(message)});
    }
    if (level >= s.printLevel && level != LogLevel::Off) {
        // A string_view need not end in a zero byte, so its length goes along as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", label(level), static_cast<int>(message.size()), message.data());
    }
}

void Log::setPrintLevel(LogLevel level) { state().printLevel = level; }
LogLevel Log::printLevel() { return state().printLevel; }

// The match is exact and case-sensitive; out is left untouched when the result is false.
bool Log::parseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
        {"error", LogLevel::Error}, {"off", LogLevel::Off},
    };
    for (const auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

std::size_t Log::errorCount() { return state().errors; }
std::size_t Log::warningCount() { return state().warnings; }
const std::vector<LogEntry>& Log::entries() { return state().entries; }

// Debug and info text is never found, since write() keeps warnings and errors only.
bool Log::contains(std::string_view fragment) {
    for (const LogEntry& e : state().entries) {
        if (e.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// The print level survives a clear.
void Log::clear() {
    LogState& s = state();
    s.errors = 0;
    s.warnings = 0;
    s.entries.clear();
}

}  // namespace engine
