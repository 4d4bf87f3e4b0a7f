#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Graphics quality levels 0 (lowest) to 5 (highest), and 6: the start-up level that asks for an
// automatic choice (drawn like level 3 until one is made). Backends subscribe to apply a level.
class Quality {
public:
    static constexpr int kLevels = 6;
    static constexpr int kAutomatic = 6;
    // The level whose settings apply: the automatic start-up level draws as level 3.
    int effectiveLevel() const { return level_ == kAutomatic ? 3 : level_; }
    int level() const { return level_; }
    // `applyExpensiveChanges` false keeps the costly switches (such as anti-aliasing) as they are.
    void setLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    void onChanged(std::function<void(int level, bool expensive)> listener) { listeners_.push_back(std::move(listener)); }

private:
    int level_ = kAutomatic;
    std::vector<std::function<void(int, bool)>> listeners_;
};

}  // namespace engine
