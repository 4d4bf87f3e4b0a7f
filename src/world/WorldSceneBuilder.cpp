/*
 * Creates the scene objects that world streaming runs on and wires them together. The cell table
 * goes to the grid, while the places table is parsed here and gives the terrain and sky positions
 * and the lists of cities and mountains. These become trigger placeholders under the terrain, so
 * the terrain's position has to be read first. Errors in the places table are logged and skipped,
 * and the grid, terrain, sky dome and scenario objects are created regardless.
 */
#include "world/WorldSceneBuilder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "world/TileTemplateContract.h"
#include "world/VXCity.h"
#include "world/VXGrid.h"
#include "world/VXMontanhaDummie.h"
#include "world/VXScenarioConstructor.h"

using namespace engine;
using nlohmann::json;

namespace {

// Takes an array of exactly three numbers, whole or not. On failure out is untouched, so a
// caller's default stays in force.
bool readVec3(const json& parent, const char* key, vec3& out) {
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_array() || it->size() != 3) return false;
    for (int k = 0; k < 3; ++k)
        if (!(*it)[static_cast<std::size_t>(k)].is_number()) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

void badEntry(std::string_view table, const std::string& what) {
    Log::error("world streaming: " + std::string(table) + ": " + what + "; entry skipped");
}

// Makes one trigger box per city. As children of the terrain, the boxes move with it when the
// world shifts.
void addCities(const json& places, std::string_view table, GameObject& terrain, const vec3& terrainAt) {
    auto cities = places.find("cities");
    if (cities == places.end() || !cities->is_array()) return badEntry(table, "cities is missing");
    for (std::size_t k = 0; k < cities->size(); ++k) {
        const json& c = (*cities)[k];
        const std::string where = "cities[" + std::to_string(k) + "]";
        vec3 at, size;
        // The order of these tests matters: reading a key with [] from a const json object is
        // undefined when the key is absent, so contains() must come before it.
        if (!c.is_object() || !c.contains("prefabName") || !c["prefabName"].is_string() ||
            !readVec3(c, "cityPosition", at) || !readVec3(c, "volumeSize", size)) {
            badEntry(table, where + " lacks prefabName, cityPosition or volumeSize");
            continue;
        }
        const std::string name = c["prefabName"].get<std::string>();
        GameObject* placeholder = engine::world().createObject(name, &terrain.transform());
        placeholder->setLayer(world::tilecontract::kPlaceholderLayer);
        // The table gives world positions. The terrain is neither turned nor scaled here, so
        // subtracting its position gives the local one: 1200 with the terrain at 200 becomes 1000.
        placeholder->transform().setLocalPosition(at - terrainAt);
        auto* volume = placeholder->addComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = size;
        auto* city = placeholder->addComponent<VXCity>();
        city->prefabName = name;
        // Keeps the position as the table has it, without any world shift.
        city->cityPosition = at;
    }
}

void addMountains(const json& places, std::string_view table, GameObject& terrain, const vec3& terrainAt) {
    auto mountains = places.find("mountains");
    if (mountains == places.end() || !mountains->is_array()) return badEntry(table, "mountains is missing");
    for (std::size_t k = 0; k < mountains->size(); ++k) {
        const json& m = (*mountains)[k];
        vec3 at, scale;
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || !m.contains("yaw") ||
            !m["yaw"].is_number() || !readVec3(m, "position", at) || !readVec3(m, "scale", scale)) {
            badEntry(table, "mountains[" + std::to_string(k) + "] lacks name, position, yaw or scale");
            continue;
        }
        // The name doubles as the template name: the mountain spawner looks it up under
        // "Montanhas/".
        GameObject* placeholder = engine::world().createObject(m["name"].get<std::string>(), &terrain.transform());
        placeholder->setLayer(world::tilecontract::kPlaceholderLayer);
        placeholder->transform().setLocalPosition(at - terrainAt);
        // The table holds a turn about the vertical axis alone, so the other two angles are 0.
        placeholder->transform().setLocalEulerAngles({0.0f, m["yaw"].get<float>(), 0.0f});
        placeholder->transform().setLocalScale(scale);
        // A unit box scaled by the placeholder: the mountain's own footprint and height.
        placeholder->addComponent<BoxCollider>()->isTrigger = true;
        // The spawner ignores a trigger without this component, and stores the mountain it shows
        // in it.
        placeholder->addComponent<VXMontanhaDummie>();
    }
}

}  // namespace

WorldStreamingObjects buildWorldStreaming(Scene& scene, std::string_view cellTable, std::string_view placesTable) {
    WorldStreamingObjects out;
    World& w = engine::world();
    // Placeholders and spawners are large and many; a placeholder only ever needs to meet a spawner.
    if (PhysicsSystem* physics = PhysicsSystem::current()) shared::layers::configureCollisions(*physics);

    GameObject* gridObject = w.createObjectIn(scene, "VXGrid");
    out.grid = gridObject->addComponent<VXGrid>();
    out.grid->load(cellTable);

    json places = json::object();
    if (auto text = Resources::loadText(placesTable)) {
        // With exceptions switched off, bad text gives a discarded value, which is tested below,
        // instead of a throw.
        places = json::parse(*text, nullptr, false);
        if (places.is_discarded() || !places.is_object()) {
            Log::error("world streaming: " + std::string(placesTable) + " is not a JSON object; no terrain placeholders");
            // Going on with an empty object lets the lookups below find nothing and keep their
            // defaults.
            places = json::object();
        }
    } else {
        Log::error("world streaming: " + std::string(placesTable) + " not found; no terrain placeholders");
    }

    vec3 terrainAt{0.0f};
    // A missing or malformed position leaves the terrain at the origin.
    if (auto t = places.find("terrain"); t != places.end() && t->is_object()) readVec3(*t, "position", terrainAt);
    out.terrain = w.createObjectIn(scene, world::tilecontract::kTerrainName);
    out.terrain->transform().setPosition(terrainAt);
    // After a failed load the object is empty; skipping both calls avoids two more errors about
    // missing lists on top of the one already logged.
    if (!places.empty()) {
        addCities(places, placesTable, *out.terrain, terrainAt);
        addMountains(places, placesTable, *out.terrain, terrainAt);
    }

    // The same x and z at which the scenario constructor puts the sky dome at a world shift.
    vec3 skyAt{150.0f, 0.0f, 150.0f};
    if (auto s = places.find("skydome"); s != places.end() && s->is_object()) readVec3(*s, "position", skyAt);
    out.skydome = w.createObjectIn(scene, "SkyDome");
    out.skydome->transform().setPosition(skyAt);

    GameObject* scenarioObject = w.createObjectIn(scene, "VXScenarioConstructor");
    out.scenario = scenarioObject->addComponent<VXScenarioConstructor>();
    // The scenario's start() searches for a grid and a terrain when they are unset, but not for a
    // sky dome, so that one has to be set here. The truck is left for the caller to set, and until
    // then the periodic check does nothing.
    out.scenario->grid = out.grid;
    out.scenario->terreno = out.terrain;
    out.scenario->skydome = out.skydome;
    return out;
}
