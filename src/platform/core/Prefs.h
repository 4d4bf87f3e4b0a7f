#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value store of ints, floats and strings. Changes live in memory until save();
// a save writes a temporary file of its own, flushes it, renames it over the store and flushes the
// folder, so a crash never leaves a half-written store. A value that cannot be stored (not finite,
// out of range) is refused with an error naming its key and the other keys are kept; a store that
// cannot be read at all is logged, moved aside under a name of its own and replaced by an empty one.
class Prefs {
public:
    Prefs() = default;
    explicit Prefs(std::filesystem::path file) { open(std::move(file)); }

    void open(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    // False (with a logged error naming the key, the old value kept) for a value that is not finite.
    bool setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    bool save();
    std::size_t size() const { return values_.size(); }
    // Saves of this run that could not be written.
    int failedSaves() const { return failedSaves_; }

    // $XDG_DATA_HOME/haulier, else ~/.local/share/haulier.
    static std::filesystem::path defaultFolder();

private:
    using Value = std::variant<int, float, std::string>;
    void readStore();
    bool saveFailed(const std::string& message);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    int failedSaves_ = 0;
    // An unreadable store that could not be moved aside is never written over.
    bool keepUnreadableStore_ = false;
};

}  // namespace engine
