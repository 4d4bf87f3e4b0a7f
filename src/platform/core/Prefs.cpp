/*
 * Keeps typed preferences in memory and moves them to and from a JSON file. open() empties the map
 * and reads the store; getters and setters then touch only the map until save() writes all of it
 * out. Damage is handled at two depths: a bad entry costs that key alone, while a file that cannot
 * be parsed is renamed out of the way. If even the rename fails, a flag blocks saving until the
 * next open().
 */
#include "platform/core/Prefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/StoredFile.h"

namespace engine {

using nlohmann::json;

namespace {

// The stored value of one entry, or the reason it cannot be taken.
using StoredValue = std::variant<int, float, std::string>;

// On failure problem receives a phrase that readStore() puts after the key's name in its log line.
std::optional<StoredValue> readEntry(const json& entry, std::string& problem) {
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry.at("type").is_string()) {
        problem = "has no type and value";
        return std::nullopt;
    }
    const std::string& type = entry.at("type").get_ref<const std::string&>();
    const json& value = entry.at("value");
    if (type == "int") {
        // The JSON library holds non-negative whole numbers as unsigned and also reports them as
        // integers, so the two kinds are split: -5 is checked here, 5 in the branch below.
        // 2147483648 fails the upper bound, and 3.0 is refused because it is held as a
        // floating-point number.
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            const auto v = value.get<std::int64_t>();
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t(INT_MAX)) {
            return static_cast<int>(value.get<std::uint64_t>());
        }
        problem = "holds " + value.dump() + ", not a whole number from " + std::to_string(INT_MIN) + " to " +
                  std::to_string(INT_MAX);
        return std::nullopt;
    }
    if (type == "float") {
        if (value.is_number()) {
            const double v = value.get<double>();
            // The range is checked while the value is still a double, because narrowing one beyond
            // the float range is undefined: 1e39 is refused. A whole number such as 2 is accepted
            // as a float.
            if (std::isfinite(v) && std::fabs(v) <= double(FLT_MAX)) return static_cast<float>(v);
        }
        problem = "holds " + value.dump() + ", not a finite number in the float range";
        return std::nullopt;
    }
    if (type == "string") {
        if (value.is_string()) return value.get<std::string>();
        problem = "holds " + value.dump() + ", not a string";
        return std::nullopt;
    }
    problem = "has unknown type '" + type + "'";
    return std::nullopt;
}

}  // namespace

std::filesystem::path Prefs::defaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "haulier";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "haulier";
    }
    return std::filesystem::current_path() / ".haulier";
}

void Prefs::open(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    // The flag belongs to the file opened before. failedSaves_ is not reset, as it counts over the
    // object's whole life.
    keepUnreadableStore_ = false;
    std::error_code ec;
    // A missing store is no error: the map stays empty and every getter gives its fallback.
    if (!std::filesystem::exists(file_, ec)) return;
    readStore();
}

void Prefs::readStore() {
    std::string problem;
    try {
        std::ifstream in(file_, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        const json doc = json::parse(in);
        if (!doc.is_object()) throw std::runtime_error("is not a JSON object");
        bool dropped = false;
        for (const auto& [key, entry] : doc.items()) {
            std::string why;
            if (auto v = readEntry(entry, why)) {
                values_[key] = std::move(*v);
            } else {
                Log::error("preference store " + file_.string() + ": key '" + key + "' " + why +
                           "; that key starts from its default, the others are kept");
                dropped = true;
            }
        }
        if (dropped) {
            // The next save leaves the bad keys out: keep the store as it was beside it.
            std::error_code ec;
            // concat() changes a path in place, so it works on a temporary copy; for prefs.json
            // the name passed on is prefs.json.corrupt.
            const std::filesystem::path copy = freeName(std::filesystem::path(file_).concat(".corrupt"));
            if (std::filesystem::copy_file(file_, copy, ec)) {
                Log::error("preference store " + file_.string() + ": a copy as read is kept as " + copy.string());
            }
        }
        // A store with dropped keys still counts as read; only an exception reaches the code that
        // moves the file aside.
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Entries may have been taken before the exception, so they are discarded and all keys start
    // from defaults. The input stream was closed when the try block was left, ahead of the rename.
    values_.clear();
    const std::filesystem::path aside = freeName(std::filesystem::path(file_).concat(".corrupt"));
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        keepUnreadableStore_ = true;
        Log::error("preference store " + file_.string() + " is unreadable (" + problem + ") and cannot be moved aside (" +
                   ec.message() + "); it is left as it is and not saved over, starting from defaults");
        return;
    }
    Log::error("preference store " + file_.string() + " is unreadable (" + problem + "); moved to " + aside.string() +
               ", starting from defaults");
}

// The stored type must match exactly: a key holding the float 2.0 gives the fallback here, with no
// conversion. The other getters follow the same rule.
int Prefs::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

// Setting a key replaces its type along with its value, so getFloat() on it afterwards gives the
// fallback.
void Prefs::setInt(std::string_view key, int value) { values_[std::string(key)] = value; }

bool Prefs::setFloat(std::string_view key, float value) {
    // JSON has no notation for infinity or NaN; the library would write null, which readEntry()
    // refuses on the next open.
    if (!std::isfinite(value)) {
        Log::error("preference '" + std::string(key) + "': refusing to store " + std::to_string(value) +
                   ", not a finite number; the old value is kept");
        return false;
    }
    values_[std::string(key)] = value;
    return true;
}

void Prefs::setString(std::string_view key, std::string_view value) { values_[std::string(key)] = std::string(value); }
bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// The file keeps its old contents until the next save().
void Prefs::deleteAll() { values_.clear(); }

bool Prefs::saveFailed(const std::string& message) {
    ++failedSaves_;
    Log::error(message);
    return false;
}

bool Prefs::save() {
    // Without a file there is nowhere to write; this case is neither logged nor counted as a
    // failed save.
    if (file_.empty()) return false;
    if (keepUnreadableStore_) {
        return saveFailed("not saving: the unreadable preference store " + file_.string() + " is kept as it is");
    }
    // Starting from an explicit object makes an empty map save as {}; a default json value would
    // be written as null, which readStore() rejects.
    json doc = json::object();
    for (const auto& [key, value] : values_) {
        // A variant holds one type at a time, so just one of these three tests matches for an
        // entry.
        if (const int* i = std::get_if<int>(&value)) doc[key] = {{"type", "int"}, {"value", *i}};
        if (const float* f = std::get_if<float>(&value)) doc[key] = {{"type", "float"}, {"value", *f}};
        if (const std::string* s = std::get_if<std::string>(&value)) doc[key] = {{"type", "string"}, {"value", *s}};
    }
    // A string that is not UTF-8 is kept with replacement characters rather than failing the save.
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    std::string error;
    // The map is untouched by a failed write, so a later save() can try again with the same
    // values.
    if (!replaceFileContents(file_, text, error)) return saveFailed("cannot save preference store " + file_.string() + ": " + error);
    return true;
}

}  // namespace engine
