#include "platform/core/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {

using nlohmann::json;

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
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;

    std::string problem;
    try {
        std::ifstream in(file_, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        const json doc = json::parse(in);
        if (!doc.is_object()) throw std::runtime_error("is not a JSON object");
        for (const auto& [key, entry] : doc.items()) {
            if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
                throw std::runtime_error("entry '" + key + "' has no type and value");
            }
            const std::string type = entry.at("type").get<std::string>();
            if (type == "int") {
                values_[key] = entry.at("value").get<int>();
            } else if (type == "float") {
                values_[key] = entry.at("value").get<float>();
            } else if (type == "string") {
                values_[key] = entry.at("value").get<std::string>();
            } else {
                throw std::runtime_error("entry '" + key + "' has unknown type '" + type + "'");
            }
        }
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    values_.clear();
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    Log::error("preference store " + file_.string() + " is unreadable (" + problem + "); moved to " + aside.string() +
               ", starting from defaults");
}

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

void Prefs::setInt(std::string_view key, int value) { values_[std::string(key)] = value; }
void Prefs::setFloat(std::string_view key, float value) { values_[std::string(key)] = value; }
void Prefs::setString(std::string_view key, std::string_view value) { values_[std::string(key)] = std::string(value); }
bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Prefs::deleteAll() { values_.clear(); }

bool Prefs::save() {
    if (file_.empty()) return false;
    json doc = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) doc[key] = {{"type", "int"}, {"value", *i}};
        if (const float* f = std::get_if<float>(&value)) doc[key] = {{"type", "float"}, {"value", *f}};
        if (const std::string* s = std::get_if<std::string>(&value)) doc[key] = {{"type", "string"}, {"value", *s}};
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    const std::string text = doc.dump(2);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        Log::error("cannot write preference store " + temp.string());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                         ::fsync(fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        Log::error("cannot write preference store " + temp.string());
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        Log::error("cannot replace preference store " + file_.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
