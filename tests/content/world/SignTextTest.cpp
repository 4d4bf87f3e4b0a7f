#include <string>
#include <vector>

#include "WorldContentFixture.h"
#include "navigation/Placa.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "world/TileSigns.h"
#include "world/VXGridItem.h"
#include "world/VXPista.h"

using namespace engine;

namespace {

struct SignText : WorldContentFixture {
    UISystem ui{engine};
    SignText() { ui.setScreenSize({1280, 720}); }

    // World-space quads of each world layer, in drawing order.
    std::vector<std::vector<UIQuad>> worldLayers() {
        ui.layoutNow();
        std::vector<std::vector<UIQuad>> out;
        const UIDrawList& list = ui.drawList();
        for (const UIDrawLayer& l : list.layers) {
            if (!l.worldSpace) continue;
            out.emplace_back(list.quads.begin() + static_cast<std::ptrdiff_t>(l.firstQuad),
                             list.quads.begin() + static_cast<std::ptrdiff_t>(l.firstQuad + l.quadCount));
        }
        return out;
    }
};

// A motorway tile's two boards show the cell's four lines where the cell puts them, and a blank
// line draws nothing on its board.
TEST_F(SignText, BoardsDrawTheirCellsLinesOnTheBoardInWorldSpace) {
    GameObject* tile = place("Pistas/MotorwayStraight", {600.0f, 0.0f, -300.0f});
    ASSERT_NE(tile, nullptr);
    auto* pista = tile->getComponent<VXPista>();
    ASSERT_EQ(pista->placas.size(), 2u);
    VXGridItem item;
    item.textos = "VENICE 4 KM|@MILAN 2 KM|ZURICH 5 KM";
    item.positions = {{0, 0.35f, -0.06f}, {0, -0.35f, -0.06f}, {0, 0.35f, -0.06f}, {0, -0.35f, -0.06f}};
    item.sizes = {40, 40, 40, 30};
    ASSERT_TRUE(fillSigns(item, pista->placas));
    for (const Ref<Placa>& p : pista->placas) p->UpdateText();

    struct Line {
        std::size_t sign, line;
        const char* text;
    };
    const Line lines[] = {{0, 0, "VENICE 4 KM"}, {0, 1, ""}, {1, 0, "MILAN 2 KM"}, {1, 1, "ZURICH 5 KM"}};
    const auto layers = worldLayers();
    ASSERT_EQ(layers.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const Line& c = lines[k];
        SCOPED_TRACE(c.text);
        Placa* placa = pista->placas[c.sign].get();
        ASSERT_EQ(placa->meshes.size(), 2u);
        auto* text = dynamic_cast<Text*>(placa->meshes[c.line].get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
        const vec3 at = placa->transform().position() +
                        placa->transform().rotation() * placa->textos[c.line].position;
        EXPECT_LT(glm::length(text->transform().position() - at), 1e-3f);
        const std::vector<UIQuad>& quads = layers[k];
        if (*c.text == '\0') {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        // One glyph quad a visible character, all on the board (3.2 m wide) around the line's place.
        EXPECT_GE(quads.size(), std::string(c.text).size() - 2);
        for (const UIQuad& q : quads)
            for (const vec3& corner : q.position) EXPECT_LT(glm::length(corner - at), 1.7f);
    }
}

// A name longer than the board stays on its one line, shrunk to the board's width, rather than
// wrapping below the board's edge; a short one keeps its size.
TEST_F(SignText, LongLinesShrinkToTheBoardOnOneLine) {
    GameObject* tile = place("Pistas/MotorwayStraight", {600.0f, 0.0f, -300.0f});
    ASSERT_NE(tile, nullptr);
    auto* pista = tile->getComponent<VXPista>();
    ASSERT_EQ(pista->placas.size(), 2u);
    VXGridItem item;
    item.textos = "SALZBURGH 13 KM|NUREMBERG 12 KM@MUNICH 2 KM|";
    item.positions = {{0, 0.35f, -0.06f}, {0, -0.35f, -0.06f}, {0, 0.35f, -0.06f}, {0, -0.35f, -0.06f}};
    item.sizes = {40, 40, 40, 40};
    ASSERT_TRUE(fillSigns(item, pista->placas));
    for (const Ref<Placa>& p : pista->placas) p->UpdateText();
    const auto layers = worldLayers();
    ASSERT_EQ(layers.size(), 4u);

    struct Case {
        std::size_t sign, line, layer;
        bool shrunk;
    };
    const Case cases[] = {{0, 0, 0, true}, {0, 1, 1, true}, {1, 0, 2, false}};
    for (const Case& c : cases) {
        Placa* placa = pista->placas[c.sign].get();
        auto* text = dynamic_cast<Text*>(placa->meshes[c.line].get());
        ASSERT_NE(text, nullptr);
        SCOPED_TRACE(text->text());
        EXPECT_FALSE(text->wrap());
        if (c.shrunk) EXPECT_LT(text->fontSize(), 40.0f);
        else EXPECT_FLOAT_EQ(text->fontSize(), 40.0f);
        // In the board's frame: every glyph within its 3.2 m width and on the line's one row.
        const Transform& board = placa->transform();
        const float row = placa->textos[c.line].position.y;
        ASSERT_FALSE(layers[c.layer].empty());
        for (const UIQuad& q : layers[c.layer])
            for (const vec3& corner : q.position) {
                const vec3 local = board.inverseTransformPoint(corner);
                EXPECT_LE(std::abs(local.x), 1.6f);
                EXPECT_LT(std::abs(local.y - row), 0.3f);
            }
    }
}

}  // namespace
