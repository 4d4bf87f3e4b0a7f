/*
 * Checks how the scenario constructor keeps tiles around a truck, together with sign filling, sign
 * editing and grid loading. SmallWorld builds a grid and one constructor; a test places the truck
 * with truckToCell() and calls check(), whose updateIJ() finds the cell, shifts the world back if
 * a game is running, and places up to 7 x 7 tiles from a pool. The tests then read positions, pool
 * and log. Grid indexes start at zero while cellIndex() counts from one, and positions in the grid
 * do not contain the offset that shifts build up.
 */
#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "StreamingFixture.h"
#include "platform/physics/BallJoint.h"
#include "world/TileSigns.h"

using namespace engine;

namespace {

constexpr vec3 kOrigin{-1500.0f, 0.0f, -1200.0f};

// A 10 x 8 grid with its origin at negative x and z, every cell "TestA" unless named otherwise.
struct SmallWorld : StreamingFixture {
    VXGrid* grid = nullptr;
    VXScenarioConstructor* sc = nullptr;
    GameObject* truck = nullptr;
    GameObject* terrain = nullptr;
    GameObject* sky = nullptr;

    SmallWorld() {
        addStandInTile("TestA");
        addStandInTile("TestB");
        // Two signs, the first with two lines and the second with one, so complete sign data for
        // this tile has three entries.
        addStandInTile("TestSigns", {2, 1});
        grid = object("Grid")->addComponent<VXGrid>();
        grid->qtdeI = 10;
        grid->qtdeJ = 8;
        // Filled row by row with i running fastest, the order cell() relies on: (2, 2) is at 2 + 2
        // * 10 = 22.
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 10; ++i) {
                VXGridItem item;
                item.position = kOrigin + vec3(300.0f * i, 0, 300.0f * j);
                item.prefabName = "TestA";
                grid->lst.push_back(item);
            }
        terrain = object("TerrainOBJ", {-1650, -2, -1350});
        sky = object("Sky", {150, 30, 150});
        truck = object("Truck");
        GameObject* holder = object("Scenario");
        sc = holder->addComponent<VXScenarioConstructor>();
        sc->skydome = sky;
        // truckToCell() reads sc->smaller, so this frame has to run before a test places the
        // truck.
        engine.stepFrames(1);  // start: grid, terrain found
    }
    VXGridItem& cell(int i, int j) { return grid->lst[static_cast<std::size_t>(i + j * grid->qtdeI)]; }
    // Puts the truck in formula cell (i, j), a little inside it.
    void truckToCell(int i, int j, float y = 0.0f) {
        // Cells count from one, hence i - 1: for i = 4 the truck is 3 * 300 + 20 = 920 past
        // smaller.x, and 920 / 300 cut to 3, plus 1, gives 4 again.
        truck->transform().setPosition(
            {sc->smaller.x + 300.0f * (i - 1) + 20.0f, y, sc->smaller.z + 300.0f * (j - 1) + 40.0f});
    }
    void check() {
        sc->car = truck;
        sc->updateIJ();
    }
    std::vector<VXPista*> inUse() const {
        std::vector<VXPista*> out;
        // Parked tiles stay in the pool but are disabled, so the enabled flag tells the ones in
        // use.
        for (auto& r : sc->pool)
            if (r && r->enabled()) out.push_back(r.get());
        return out;
    }
};

}  // namespace

TEST(CellFormula, TruncatesTowardsZeroAndCountsFromOne) {
    struct Case {
        float x, origin;
        int cell;
    };
    // Distance from the origin divided by 300, cut towards zero, plus 1: 299.9 gives 0 + 1 = 1,
    // 300 gives 2, 9600 gives 33. On the negative side -301 gives -1 + 1 = 0, while -1 still gives
    // 1.
    const Case cases[] = {
        {-5550.0f + 299.9f, -5550.0f, 1}, {-5550.0f + 300.0f, -5550.0f, 2}, {-5550.0f, -5550.0f, 1},
        {-5551.0f, -5550.0f, 1},  // trunc and div round towards zero, not down
        {-5550.0f - 301.0f, -5550.0f, 0}, {0.0f, -9600.0f, 33}, {150.0f, -1350.0f, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXScenarioConstructor::cellIndex(c.x, c.origin), c.cell) << "x " << c.x << " origin " << c.origin;
}

TEST_F(SmallWorld, FindsTheCellOnceAndWaitsForTheTruck) {
    sc->updateIJ();
    // -999 is the value before a cell has been found; a check without a truck must leave it.
    EXPECT_EQ(sc->iCar, -999) << "no truck, no check";
    sc->car = truck;
    truckToCell(4, 3);
    EXPECT_TRUE(sc->findICarJCar());
    EXPECT_EQ(sc->iCar, 4);
    EXPECT_EQ(sc->jCar, 3);
    // The return value means that the cell changed, so asking again from the same place gives
    // false.
    EXPECT_FALSE(sc->findICarJCar());
}

TEST_F(SmallWorld, MatrixNearTheEdgeSkipsCellsOutsideTheGridAndEmptyCells) {
    cell(2, 2).prefabName.clear();
    truckToCell(1, 1);
    check();
    // i and j from -2 to 4, of which 0 .. 4 exist: 25 cells, one of them empty.
    EXPECT_EQ(sc->tilesInUse(), 24);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) EXPECT_EQ(sc->tileAt(i, j) != nullptr, !(i == 2 && j == 2)) << i << "," << j;
    EXPECT_EQ(engine::Log::errorCount(), 0u);
}

TEST_F(SmallWorld, PoolReusesFreedTilesOnlyForTheirOwnTemplate) {
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 10; ++i) cell(i, j).prefabName = (i % 2) ? "TestB" : "TestA";
    truckToCell(4, 4);
    check();
    EXPECT_EQ(sc->tilesInUse(), 49);
    const std::size_t firstPool = sc->pool.size();
    std::vector<VXPista*> tiles = inUse();
    // unique() finds only equal neighbours, so equal pointers must first be sorted together.
    std::sort(tiles.begin(), tiles.end());
    EXPECT_EQ(std::unique(tiles.begin(), tiles.end()), tiles.end()) << "cells sharing a template get separate tiles";

    // One cell east: the column mix changes from 4 A + 3 B to 3 A + 4 B, so one more B is built.
    truckToCell(5, 4);
    check();
    // Around cell 4 the columns 1 to 7 hold four odd ones (TestB) and three even ones (TestA).
    // Columns 2 to 8 hold four even ones, so TestA needs 4 * 7 = 28 tiles where 21 exist, and
    // seven are built although seven TestB tiles have just become free.
    EXPECT_EQ(sc->pool.size(), firstPool + 7);
    for (VXPista* t : inUse()) EXPECT_EQ(t->gameObject().name(), cell(t->i, t->j).prefabName) << t->i << "," << t->j;
    truckToCell(4, 4);
    check();
    truckToCell(5, 4);
    check();
    EXPECT_EQ(sc->pool.size(), firstPool + 7) << "the pool grows only to the most tiles of a template in use at once";
    std::map<std::string, int> templatesBuilt;
    for (auto& r : sc->pool) ++templatesBuilt[r->gameObject().name()];
    // The widest need of each template is four columns of seven rows, 28 tiles; of the 56 in the
    // pool 49 are in use and seven parked.
    EXPECT_EQ(templatesBuilt["TestA"], 28);
    EXPECT_EQ(templatesBuilt["TestB"], 28);
    EXPECT_EQ(sc->poolPrefabs.size(), 2u);
    for (auto& r : sc->pool) {
        if (!r->enabled()) {
            EXPECT_FLOAT_EQ(r->transform().position().y, VXScenarioConstructor::kParkDepth);
        }
    }
}

TEST_F(SmallWorld, CrossingACellInTheMenuRebuildsWithoutShifting) {
    truckToCell(4, 4);
    check();
    truckToCell(6, 4);
    const vec3 before = truck->transform().position();
    check();
    EXPECT_EQ(VXGameManager::offset, vec3(0.0f));
    EXPECT_EQ(truck->transform().position(), before);
    EXPECT_EQ(sc->iCar, 6);
    // Around column 6 the tiles reach from 3 to 9, the last column of the grid, so 9 is there and
    // 2 is gone.
    EXPECT_TRUE(sc->tileAt(9, 4)) << "tiles follow the truck";
    EXPECT_FALSE(sc->tileAt(2, 4));
}

TEST_F(SmallWorld, ShiftMovesTruckTrailerSkyAndTerrainAndGrowsTheOffset) {
    GameController::inGame = true;
    GameObject* trailer = object("Trailer");
    GameObject* camera = object("Camera");
    camera->setTag("MainCamera");
    int pauses = 0;
    sc->stopTrafficInterpolation = [&] { ++pauses; };
    sc->cargo = trailer;
    VXGameManager::offset = {600.0f, 0.0f, -300.0f};  // a drive already under way
    sc->firstUpdate();

    truckToCell(5, 3, 1.25f);
    const vec3 truckAt = truck->transform().position();
    trailer->transform().setPosition(truckAt + vec3(-2.0f, 0.3f, -9.0f));
    camera->transform().setPosition(truckAt + vec3(0.0f, 4.0f, -12.0f));
    const vec3 terrainFirst = sc->terrainFirstPosition;
    check();

    EXPECT_EQ(pauses, 1);
    // The shift changes x and z and keeps the truck's height of 1.25.
    EXPECT_EQ(truck->transform().position(), vec3(150.0f, 1.25f, 150.0f));
    EXPECT_EQ(VXGameManager::offset.y, 0.0f);
    // The offset started at 600, so this also shows that a shift adds to it and does not replace
    // it.
    EXPECT_NEAR(VXGameManager::offset.x, 600.0f + truckAt.x - 150.0f, 1e-3f);
    EXPECT_NEAR(VXGameManager::offset.z, -300.0f + truckAt.z - 150.0f, 1e-3f);
    const vec3 rel = trailer->transform().position() - truck->transform().position();
    EXPECT_NEAR(glm::length(rel - vec3(-2.0f, 0.3f, -9.0f)), 0.0f, 1e-3f);
    // 150 + 0, 1.25 + 4 and 150 - 12: the camera keeps its place relative to the truck.
    EXPECT_NEAR(glm::length(camera->transform().position() - vec3(150.0f, 5.25f, 138.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(camera->parent(), nullptr) << "the camera rides along only through the shift";
    EXPECT_EQ(sky->transform().position(), vec3(150.0f, 30.0f, 150.0f));
    const vec3& o = VXGameManager::offset;
    // Measured against the terrain's first position and the whole offset, so the drive before this
    // shift is included; its height of -2 stays.
    EXPECT_NEAR(glm::length(terrain->transform().position() - vec3(terrainFirst.x - o.x, -2.0f, terrainFirst.z - o.z)),
                0.0f, 1e-3f);
    ASSERT_EQ(sc->tilesInUse(), 49);
    for (VXPista* t : inUse()) {
        const vec3 expected{kOrigin.x - o.x + 300.0f * t->i, 0.0f, kOrigin.z - o.z + 300.0f * t->j};
        EXPECT_NEAR(glm::length(t->transform().position() - expected), 0.0f, 1e-2f) << t->i << "," << t->j;
    }
    EXPECT_EQ(sc->iCar, 5);
    EXPECT_EQ(sc->jCar, 3);
    // The truck now stands at 150, 150: its cell by the formula is the one it was in.
    EXPECT_FALSE(sc->findICarJCar());
}

TEST_F(SmallWorld, ShiftFindsTheTrailerThroughTheCouplingAndKeepsItsPlace) {
    GameController::inGame = true;
    engine.stepFrames(1);
    truckToCell(4, 4, 1.0f);
    auto* truckBody = truck->addComponent<Rigidbody>();
    truckBody->setUseGravity(false);
    truck->addComponent<BoxCollider>()->size = {2.5f, 2.0f, 6.0f};
    GameObject* trailer = object("Trailer", truck->transform().position() + vec3(0.0f, 0.0f, -10.0f));
    trailer->addComponent<BoxCollider>()->size = {2.5f, 2.0f, 10.0f};
    auto* trailerBody = trailer->addComponent<Rigidbody>();
    trailerBody->setUseGravity(false);
    auto* joint = truck->addComponent<BallJoint>();
    joint->anchor = {0.0f, 0.0f, -4.0f};
    joint->setConnectedBody(trailerBody);
    engine.stepFrames(2);
    // Equal speeds and no gravity keep the joint from pulling, so changes in the distance below
    // come from the shift.
    truckBody->setVelocity({3.0f, 0.0f, 0.0f});
    trailerBody->setVelocity({3.0f, 0.0f, 0.0f});
    engine.stepFrames(1);
    const vec3 rel = trailer->transform().position() - truck->transform().position();
    check();
    EXPECT_EQ(sc->cargo.get(), trailer);
    EXPECT_NEAR(truck->transform().position().x, 150.0f, 1e-3f);
    EXPECT_NEAR(glm::length(trailer->transform().position() - truck->transform().position() - rel), 0.0f, 1e-3f);
    EXPECT_NEAR(truckBody->velocity().x, 3.0f, 1e-3f) << "the shift keeps the motion";
    engine.stepFrames(3);
    EXPECT_NEAR(glm::length(trailer->transform().position() - truck->transform().position() - rel), 0.0f, 0.05f);
}

TEST_F(SmallWorld, MissingTemplatesAndShortSignDataAreLoggedOncePerCellAndSkipped) {
    cell(4, 4).prefabName = "NoSuchTile";
    cell(5, 4).prefabName = "TestSigns";
    cell(5, 4).textos = "ONLY ONE";  // the tile has two signs, three lines
    truckToCell(4, 4);
    check();
    EXPECT_EQ(sc->tilesInUse(), 48);
    EXPECT_FALSE(sc->tileAt(4, 4));
    ASSERT_TRUE(sc->tileAt(5, 4)) << "a tile with short sign data is still placed";
    EXPECT_TRUE(sc->tileAt(5, 4)->placas[0]->textos[0].text.empty());
    // Goes one cell away and back so that both cells are handled in three checks; more than one
    // message per cell would show in the counts.
    truckToCell(5, 4);
    check();
    truckToCell(4, 4);
    check();
    int missing = 0, shortSigns = 0;
    for (const LogEntry& e : engine::Log::entries()) {
        if (e.message.find("cell (4, 4)") != std::string::npos && e.message.find("NoSuchTile") != std::string::npos) ++missing;
        if (e.message.find("cell (5, 4)") != std::string::npos && e.message.find("sign data") != std::string::npos) ++shortSigns;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(shortSigns, 1);
}

TEST_F(SmallWorld, SignTextsLandOnTheirSignsLines) {
    VXGridItem& c = cell(4, 4);
    c.prefabName = "TestSigns";
    // In textos '@' parts the signs and '|' the lines of a sign. Positions and sizes are flat
    // lists over the signs: the first sign with two lines takes entries 0 and 1, the second takes
    // entry 2.
    c.textos = "MUNICH 7 KM|VENICE 4 KM@ZURICH 5 KM";
    c.positions = {{0, 0.35f, 0}, {0, -0.35f, 0}, {0, 0.1f, 0}};
    c.sizes = {40, 38, 36};
    truckToCell(4, 4);
    check();
    VXPista* tile = sc->tileAt(4, 4);
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->placas.size(), 2u);
    const std::vector<Texto>& a = tile->placas[0]->textos;
    const std::vector<Texto>& b = tile->placas[1]->textos;
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].text, "MUNICH 7 KM");
    EXPECT_EQ(a[1].text, "VENICE 4 KM");
    EXPECT_EQ(b[0].text, "ZURICH 5 KM");
    EXPECT_EQ(a[1].position, vec3(0, -0.35f, 0));
    EXPECT_EQ(b[0].position, vec3(0, 0.1f, 0));
    EXPECT_EQ(a[0].size, 40);
    EXPECT_EQ(b[0].size, 36);
}

TEST(TileSigns, ShortDataChangesNothing) {
    Engine engine;
    engine.world().createScene("Signs", 0);
    GameObject* tile = engine.world().createObject("Tile");
    std::vector<Ref<Placa>> placas;
    for (int lines : {2, 1}) {
        auto* p = engine.world().createObject("Sign", &tile->transform())->addComponent<Placa>();
        p->textos.resize(static_cast<std::size_t>(lines));
        placas.emplace_back(p);
    }
    struct Case {
        const char* what;
        std::string textos;
        std::size_t positions, sizes;
        bool ok;
    };
    // The signs need two groups, with two parts and one part, and three positions and sizes. "A@C"
    // has enough groups but one part where the first sign needs two.
    const Case cases[] = {
        {"complete", "A|B@C", 3, 3, true},     {"extra data is fine", "A|B|X@C@D", 4, 4, true},
        {"too few groups", "A|B", 3, 3, false}, {"too few parts", "A@C", 3, 3, false},
        {"too few positions", "A|B@C", 2, 3, false}, {"too few sizes", "A|B@C", 3, 2, false},
        {"empty", "", 0, 0, false},
    };
    for (const Case& c : cases) {
        // The text is reset for each row, so "old" on a line afterwards means this row did not
        // write to it.
        for (auto& p : placas)
            for (Texto& t : p->textos) t.text = "old";
        VXGridItem item;
        item.textos = c.textos;
        item.positions.assign(c.positions, vec3(1.0f));
        item.sizes.assign(c.sizes, 7);
        EXPECT_EQ(fillSigns(item, placas), c.ok) << c.what;
        EXPECT_EQ(placas[1]->textos[0].text, c.ok ? "C" : "old") << c.what;
    }
}

TEST(PlacaEditing, NewBlankLinesGetSampleText) {
    Engine engine;
    engine.world().createScene("Signs", 0);
    auto* p = engine.world().createObject("Sign")->addComponent<Placa>();
    p->textos.resize(1);
    p->textos[0].text = "KEEP";
    // The line is new to the component but not blank, so its text stays.
    p->onEdited();
    p->textos.resize(2);
    p->onEdited();
    EXPECT_EQ(p->countAnterior, 2);
    EXPECT_EQ(p->textos[0].text, "KEEP");
    EXPECT_EQ(p->textos[1].text, "Sample Text");
    EXPECT_EQ(p->textos[1].size, 40);
    EXPECT_EQ(p->textos[1].position, vec3(0.0f, -4000.0f, 234.0f));
}

TEST_F(StreamingFixture, GridLoadsTheGeneratedCellTableAndRefusesBadOnes) {
    auto* grid = object("Grid")->addComponent<VXGrid>();
    ASSERT_TRUE(grid->load());
    EXPECT_EQ(grid->qtdeI, 64);
    EXPECT_EQ(grid->qtdeJ, 48);
    EXPECT_EQ(grid->origin(), vec3(-9600.0f, 0.0f, -7200.0f));
    EXPECT_EQ(grid->item(3, 2).position, vec3(-9600.0f + 900.0f, 0.0f, -7200.0f + 600.0f));
    // Kept to show that a refused table leaves the loaded cells in place.
    const std::size_t cells = grid->lst.size();

    struct Case {
        const char* what;
        const char* json;
        const char* logged;
    };
    // 4294967297 is 2^32 + 1 and would become 1 in a 32-bit int, which would match the single
    // cell, so the range has to be checked before the conversion. 4294967296 would likewise become
    // 0, and 1e39 is beyond the largest float of about 3.4e38.
    const Case cases[] = {
        {"wrong count", R"({"qtdeI":2,"qtdeJ":1,"lst":[{}]})", "lst holds 1 cells"},
        {"bad name", R"({"qtdeI":1,"qtdeJ":1,"lst":[{"prefabName":3}]})", "lst[0].prefabName"},
        {"bad sizes", R"({"qtdeI":1,"qtdeJ":1,"lst":[{"sizes":[1.5]}]})", "lst[0].sizes[0]"},
        {"no qtdeJ", R"({"qtdeI":1,"lst":[]})", "qtdeJ"},
        {"counts past an int", R"({"qtdeI":4294967297,"qtdeJ":1,"lst":[{}]})", "qtdeI"},
        {"beyond a float", R"({"qtdeI":1,"qtdeJ":1,"lst":[{"position":[0,1e39,0]}]})", "lst[0].position"},
        {"size past an int", R"({"qtdeI":1,"qtdeJ":1,"lst":[{"sizes":[4294967296]}]})", "lst[0].sizes[0]"},
    };
    for (const Case& c : cases) {
        engine::Log::clear();
        EXPECT_FALSE(grid->loadFromJson(nlohmann::json::parse(c.json), "test table")) << c.what;
        EXPECT_TRUE(engine::Log::contains(c.logged)) << c.what;
        EXPECT_TRUE(engine::Log::contains("test table")) << c.what;
        EXPECT_EQ(grid->lst.size(), cells) << c.what;
    }
    engine::Log::clear();
    EXPECT_FALSE(grid->load("world/no-such-table.json"));
    EXPECT_TRUE(engine::Log::contains("world/no-such-table.json"));
}
