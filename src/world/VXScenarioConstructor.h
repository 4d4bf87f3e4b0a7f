#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "world/VXGrid.h"
#include "world/VXPista.h"

// Keeps the 7 x 7 road tiles around the truck built from a pool, and keeps the truck near the
// scene origin: when the truck enters another cell while driving, truck, trailer, sky dome and
// terrain are moved back and the world offset grows by the same amount.
class VXScenarioConstructor : public engine::Component {
public:
    static constexpr float kCheckInterval = 0.5f;
    static constexpr float kParkDepth = -700.0f;  // freed tiles wait this far down

    engine::Ref<VXGrid> grid;                // found on start when unset
    engine::Ref<engine::GameObject> car;     // the truck; nothing happens while unset
    engine::Ref<engine::GameObject> cargo;   // the trailer, found through the truck's coupling joint
    engine::vec3 smaller{0.0f};              // grid origin in the scene frame
    int tamMatrix = 7;
    int iCar = -999;
    int jCar = -999;
    std::vector<engine::Ref<VXPista>> pool;  // every tile ever built, in use or free
    std::vector<std::string> poolPrefabs;    // tile templates known to exist, by name
    engine::Ref<engine::GameObject> terreno;
    engine::Ref<engine::GameObject> skydome;
    engine::Ref<engine::GameObject> mainCamera;  // found by the tag "MainCamera" when unset
    engine::vec3 terrainFirstPosition{0.0f};
    // The traffic system's interpolation pause, called at every world shift; set by the traffic
    // system (or whoever wires it to this component). Empty: no traffic.
    std::function<void()> stopTrafficInterpolation;
    engine::vec3 halfGrid{150.0f, 0.0f, 150.0f};

    void start() override;

    // Restarts the periodic check: first run at once, then every 0.5 s.
    void forceUpdateIJ();
    void firstUpdate();
    // The periodic check: the truck's cell, the world shift and the rebuild.
    void updateIJ();
    // The truck's cell into iCar, jCar; true when it changed.
    bool findICarJCar();
    // Frees every tile and builds the tamMatrix x tamMatrix cells around (iCar, jCar).
    void createMatrix();
    void instantiatePosition(int i, int j);

    // The cell formula: trunc(p + |origin|) div 300 + 1, in whole numbers rounding towards zero.
    static int cellIndex(float position, float origin);

    // How many tiles of the pool are in use.
    int tilesInUse() const;
    // The tile standing in cell (i, j), if any.
    VXPista* tileAt(int i, int j) const;

private:
    void shiftWorld();
    void placeTerrain();
    VXPista* takeTile(const std::string& prefabName, int i, int j);
    bool templateKnown(const std::string& prefabName, int i, int j);
    bool reportOnce(int i, int j, std::uint8_t bit);

    std::vector<std::string> missingPrefabs_;
    std::vector<std::uint8_t> reported_;  // per cell: bits of the errors already logged
    bool firstUpdateDone_ = false;
};
