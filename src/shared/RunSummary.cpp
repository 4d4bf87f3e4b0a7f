/*
 * Builds a JSON summary of a run from engine state, then lets the registered callbacks add their
 * own entries.
 */
#include "shared/RunSummary.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace shared {
namespace {
std::vector<RunSummary::Field>& fields() {
    // Made on first use, so addField also works during static initialization.
    static std::vector<RunSummary::Field> f;
    return f;
}
}  // namespace

void RunSummary::addField(Field field) { fields().push_back(std::move(field)); }
void RunSummary::clearFields() { fields().clear(); }

nlohmann::json RunSummary::collect(engine::Engine& engine, long frames) {
    nlohmann::json j;
    j["frames"] = frames;
    // Rounded so that the line is the same on every machine.
    j["seconds"] = std::round(engine.time().realtimeSinceStartup * 1000.0) / 1000.0;
    j["scenes"] = engine.scenes().loadHistory();
    j["active_scene"] = engine.scenes().activeSceneName();
    j["errors"] = engine::Log::errorCount();
    j["save_errors"] = engine.prefs().failedSaves();
    // These run last and in order of registration, so a callback can overwrite a key set above.
    for (const auto& f : fields()) f(j);
    return j;
}

}  // namespace shared
