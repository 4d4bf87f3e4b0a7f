/*
 * Loads the waypoint network and three JSON files on first use and shares them read-only among the
 * tests. REQUIRE_WORLD fetches the shared instance and fails the test when loading did not
 * succeed; cellAt and spot read the parsed JSON and belong after that check.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "navigation/NetworkFile.h"

// The world data the build generated, loaded once for all world tests.
struct WorldData {
    std::vector<navigation::WaypointListItem> network;
    nlohmann::json cells, places, templates;
    bool loaded = false;

    static const WorldData& get() {
        // Initialised once, so a failed load is kept as well and not tried again.
        static const WorldData data = [] {
            WorldData d;
            const std::string dir = std::string(HAULIER_BIN_DIR) + "/assets/world/";
            auto read = [&](const char* name, nlohmann::json& out) {
                std::ifstream f(dir + name);
                if (!f) return false;
                // With exceptions turned off, malformed JSON comes back as a discarded value.
                out = nlohmann::json::parse(f, nullptr, false);
                return !out.is_discarded();
            };
            d.loaded = navigation::loadNetworkFile(dir + "network.json", d.network) && read("cells.json", d.cells) &&
                       read("places.json", d.places) && read("templates.json", d.templates);
            return d;
        }();
        return data;
    }
    glm::vec3 vec(const nlohmann::json& j) const { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
    // Cell under a stored position: tiles are centred on origin + 300 (i, j).
    const nlohmann::json& cellAt(glm::vec3 p) const {
        const int qi = cells["qtdeI"].get<int>();
        const glm::vec3 o = vec(cells["origin"]);
        // Adding a half before floor picks the nearest tile centre: 140 from the origin gives 0,
        // 160 gives 1. The point must lie on the grid.
        const int i = static_cast<int>(std::floor((p.x - o.x) / 300.0f + 0.5f));
        const int j = static_cast<int>(std::floor((p.z - o.z) / 300.0f + 0.5f));
        return cells["lst"][static_cast<std::size_t>(i + j * qi)];
    }
    // The pointer refers into the shared data; nullptr means no such name.
    const nlohmann::json* spot(const std::string& name) const {
        for (const auto& p : places["parking"])
            if (p["name"] == name) return &p;
        return nullptr;
    }
};

// ASSERT_TRUE returns from the enclosing function, so this belongs directly in a test body.
#define REQUIRE_WORLD(d)                                                     \
    const WorldData& d = WorldData::get();                                   \
    ASSERT_TRUE(d.loaded) << "world data missing under " HAULIER_BIN_DIR "/assets/world"
