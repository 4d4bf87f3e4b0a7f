#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace shared {

// The one JSON line a run prints at exit. Game systems add their own fields; the launcher prints it.
class RunSummary {
public:
    using Field = std::function<void(nlohmann::json&)>;
    static void addField(Field field);
    static void clearFields();
    static nlohmann::json collect(engine::Engine& engine, long frames);
};

}  // namespace shared
