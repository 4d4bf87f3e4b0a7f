#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value store of ints, floats and strings. Changes live in memory until save();
// a save writes a temporary file, flushes it and renames it over the store, so a crash never
// leaves a half-written store. A store that cannot be read is logged, moved aside and replaced by
// an empty one.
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
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    bool save();
    std::size_t size() const { return values_.size(); }

    // $XDG_DATA_HOME/haulier, else ~/.local/share/haulier.
    static std::filesystem::path defaultFolder();

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
