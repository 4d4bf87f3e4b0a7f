#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine log. Messages at or above the print level go to stderr; every warning and error is
// also kept (up to a cap) so tests and the exit summary can read them.
class Log {
public:
    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    static void setPrintLevel(LogLevel level);
    static LogLevel printLevel();
    static bool parseLevel(std::string_view text, LogLevel& out);

    static std::size_t errorCount();
    static std::size_t warningCount();
    // Kept warnings and errors, oldest first.
    static const std::vector<LogEntry>& entries();
    static bool contains(std::string_view fragment);
    static void clear();
};

}  // namespace engine
