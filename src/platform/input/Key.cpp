/*
 * Converts between Key values and their names through one table built from HAULIER_KEY_LIST, the
 * list that also makes the enum, so a key's number is its index in the table.
 */
#include "platform/input/Key.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
#define HAULIER_KEY_NAME(name) #name,
    HAULIER_KEY_LIST(HAULIER_KEY_NAME)
#undef HAULIER_KEY_NAME
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Key::Count or a larger value gives an empty view.
std::string_view keyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCount ? kNames[index] : std::string_view{};
}

// Scans the table in order, so "uparrow" finds UpArrow while "none" finds nothing.
std::optional<Key> keyFromName(std::string_view name) {
    // Key::None is not a key anyone can press.
    for (std::size_t i = 1; i < kKeyCount; ++i) {
        if (equalsIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
