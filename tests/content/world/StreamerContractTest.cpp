/*
 * Checks what placed world content offers to the code that handles it. One test loads the grid and
 * fills the signs of each cell's tile from the cell's texts; the other places each mountain and
 * switches its renderer off and on through its marker.
 */
#include <set>

#include "WorldContentFixture.h"
#include "platform/render/MeshRenderer.h"
#include "world/TileSigns.h"
#include "world/VXGrid.h"
#include "world/VXMontanha.h"
#include "world/VXPista.h"

using namespace engine;

// Every cell's sign texts fit the signs of its tile, in the grid's order of signs and lines.
TEST_F(WorldContentFixture, CellSignTextsFillTheTilesSigns) {
    GameObject* gridObject = engine.world().createObject("VXGrid");
    auto* grid = gridObject->addComponent<VXGrid>();
    ASSERT_TRUE(grid->load());
    std::set<std::string> checked;
    int filled = 0;
    for (const VXGridItem& item : grid->lst) {
        // Cells without a tile or without sign texts have nothing to fit.
        if (item.prefabName.empty() || item.textos.empty()) continue;
        GameObject* tile = Templates::instantiate(engine.world(), "Pistas/" + item.prefabName);
        ASSERT_NE(tile, nullptr);
        auto* pista = tile->getComponent<VXPista>();
        ASSERT_NE(pista, nullptr) << item.prefabName;
        ASSERT_FALSE(pista->placas.empty()) << item.prefabName << " has sign texts but no signs";
        ASSERT_TRUE(fillSigns(item, pista->placas)) << item.prefabName << ": " << item.textos;
        EXPECT_FALSE(pista->placas.front()->textos.front().text.empty());
        ++filled;
        engine.world().destroy(tile);
        engine.stepFrames(1);
        // Ends the loop at the first repeated tile once more than 40 cells are filled, so the 41st
        // at the earliest. A tile name not met before never ends it.
        if (!checked.insert(item.prefabName).second && filled > 40) break;
    }
    EXPECT_GT(filled, 10);
}

TEST_F(WorldContentFixture, MountainsCarryTheirMarkerAndHideTheirRenderers) {
    for (const std::string& name : data().mountainNames) {
        GameObject* m = place("Montanhas/" + name, {0, 0, 0}, 30.0f, {300, 400, 300});
        ASSERT_NE(m, nullptr);
        auto* marker = m->getComponent<VXMontanha>();
        ASSERT_NE(marker, nullptr) << name;
        auto* r = m->getComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(r, nullptr);
        // Hidden first, then shown: a renderer that starts out enabled would otherwise satisfy the
        // second check without show(true) doing anything.
        marker->show(false);
        EXPECT_FALSE(r->enabled());
        marker->show(true);
        EXPECT_TRUE(r->enabled());
    }
}
