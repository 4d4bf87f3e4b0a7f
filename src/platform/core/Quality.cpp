/*
 * Clamps a requested level to the valid range, so 9 becomes 6, then calls listeners in
 * subscription order, even when nothing changed.
 */
#include "platform/core/Quality.h"

#include <algorithm>

namespace engine {

void Quality::setLevel(int level, bool applyExpensiveChanges) {
    level_ = std::clamp(level, 0, kAutomatic);
    for (auto& l : listeners_) l(level_, applyExpensiveChanges);
}

const std::vector<std::string>& Quality::names() {
    static const std::vector<std::string> n = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic", "Automatic"};
    return n;
}

}  // namespace engine
