/*
 * Compares the one-pass cell table reader with the reader that goes through a parsed JSON
 * document. Small tables built in the code and the shipped table are read both ways and the cells
 * compared, floats bit by bit. The one-pass reader may decline a text, and VXGrid::load must then
 * give the document reader's result or its error. The last test does the same comparison for the
 * cells read into WorldData.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "content/world/WorldData.h"
#include "world/VXGrid.h"
#include "world/VXGridScan.h"

namespace {

// Stricter than ==, which calls -0.0 and 0.0 equal and would let the negative zero case pass
// whatever sign a reader produced.
bool sameBits(const engine::vec3& a, const engine::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A failed ASSERT leaves only this helper, not the test that called it. The size checks come
// before the loops because b is indexed with a's range.
void expectSameCells(const std::vector<VXGridItem>& a, const std::vector<VXGridItem>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE("cell " + std::to_string(k));
        EXPECT_TRUE(sameBits(a[k].position, b[k].position));
        EXPECT_TRUE(sameBits(a[k].eulerAngles, b[k].eulerAngles));
        EXPECT_TRUE(sameBits(a[k].scala, b[k].scala));
        EXPECT_TRUE(sameBits(a[k].offset, b[k].offset));
        EXPECT_EQ(a[k].prefabName, b[k].prefabName);
        EXPECT_EQ(a[k].textos, b[k].textos);
        EXPECT_EQ(a[k].sizes, b[k].sizes);
        EXPECT_EQ(a[k].qtde, b[k].qtde);
        ASSERT_EQ(a[k].positions.size(), b[k].positions.size());
        for (std::size_t p = 0; p < a[k].positions.size(); ++p) EXPECT_TRUE(sameBits(a[k].positions[p], b[k].positions[p]));
    }
}

// The grid is count by 1, so count must equal the number of cells in the string. Two cells with
// the default count of 1 make the mismatch case.
std::string table(const std::string& cells, int count = 1) {
    return R"({"format":"haulier-cell-table","qtdeI":)" + std::to_string(count) + R"(,"qtdeJ":1,"origin":[1,2,3],"lst":[)" +
           cells + "]}";
}

struct Case {
    const char* name;
    std::string text;
    bool scanned;  // the one-pass reader takes it; otherwise the document reader has it
};

// Whatever the one-pass reader takes, it reads as the document reader does.
TEST(VXGridScan, ReadsWhatItTakesAsTheDocumentReaderDoes) {
    // A row marked false is not always a broken table: the one with an escape is valid and is
    // loaded by the document reader in the fallback test. The line is fine, too: a qtde of 2.5 is
    // skipped and the table taken, while a size of 1.0 makes the scan decline the whole text.
    const Case cases[] = {
        {"every key", table(R"({"i":0,"j":0,"position":[-9600.0,0.0,-7200.5],"eulerAngles":[0,90,0],"scala":[1,-1,2.5],)"
                            R"("offset":[0.1,0.2,0.3],"qtde":4,"prefabName":"Cross","textos":"A|B@C",)"
                            R"("positions":[[0.0,0.3499999940395355,-0.05999999865889549],[1e-3,2E2,-3.5e+1]],"sizes":[40,-2]})"),
         true},
        {"defaults", table("{}"), true},
        {"negative zero as integer and float", table(R"({"position":[-0,-0.0,0],"scala":[-0,1,1]})"), true},
        {"unknown keys of any kind", table(R"({"roadClass":"city","x":{"a":[true,false,null,{}]},"y":[]})"), true},
        {"qtde not whole is passed over", table(R"({"qtde":2.5},{"qtde":"3"})", 2), true},
        {"whitespace", " \n{ \"qtdeI\" : 1 ,\t\"qtdeJ\":1,\r\n\"lst\" : [ { \"position\" : [ 1 , 2 , 3 ] } ] } \n", true},
        {"an escape", table(R"({"textos":"\u00c9VORA"})"), false},
        {"text outside ASCII", table("{\"textos\":\"\xc3\x89VORA\"}"), false},
        {"a duplicate key", table(R"({"prefabName":"A","prefabName":"B"})"), false},
        {"sizes not whole", table(R"({"sizes":[1.0]})"), false},
        {"a point of two", table(R"({"position":[1,2]})"), false},
        {"a float out of range", table(R"({"position":[1e39,0,0]})"), false},
        {"a count that does not match", table("{},{}"), false},
        {"a count out of range", R"({"qtdeI":0,"qtdeJ":1,"lst":[]})", false},
        {"trailing text", table("{}") + "x", false},
        {"not an object", "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VXGridItem> scanned;
        // Neither value is a possible grid size, so a write to i by a scan that declines shows up
        // below.
        int i = -1, j = -1;
        ASSERT_EQ(scanCellTable(c.text, scanned, i, j), c.scanned);
        if (!c.scanned) {
            // Declining must leave the caller's value alone, since the caller goes on to the other
            // reader.
            EXPECT_EQ(i, -1);
            continue;
        }
        VXGrid grid;
        const auto document = nlohmann::json::parse(c.text);
        ASSERT_TRUE(grid.loadFromJson(document, c.name));
        EXPECT_EQ(i, grid.qtdeI);
        EXPECT_EQ(j, grid.qtdeJ);
        expectSameCells(scanned, grid.lst);
    }
}

TEST(VXGridScan, TakesTheShippedTableAndReadsItAsTheDocumentReaderDoes) {
    engine::Resources::setRoots(engine::Resources::defaultRoots(HAULIER_DESKTOP_EXE));
    const auto text = engine::Resources::loadText(VXGrid::kDefaultCellTable);
    ASSERT_TRUE(text);
    std::vector<VXGridItem> scanned;
    int i = 0, j = 0;
    // The shipped table has to qualify for the one-pass reader. An escape or a letter outside
    // ASCII added to it would still load through the fallback but fail here, which keeps the quick
    // path from being lost unnoticed.
    ASSERT_TRUE(scanCellTable(*text, scanned, i, j));
    VXGrid grid;
    ASSERT_TRUE(grid.loadFromJson(nlohmann::json::parse(*text), VXGrid::kDefaultCellTable));
    EXPECT_EQ(i, grid.qtdeI);
    EXPECT_EQ(j, grid.qtdeJ);
    expectSameCells(scanned, grid.lst);
}

// A table the one-pass reader leaves is still read, or named with what is wrong, by the document reader.
TEST(VXGridScan, LoadFallsBackToTheDocumentReader) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("vxgrid-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before load opens it.
    std::ofstream(dir / "escaped.json") << table(R"({"textos":"\u00c9VORA"})");
    std::ofstream(dir / "bad.json") << table(R"({"sizes":[1.5]})");
    // The roots are shared by the whole process, so they are copied here and put back at the end
    // for the tests that follow.
    const auto roots = engine::Resources::roots();
    engine::Resources::setRoots({dir});
    VXGrid grid;
    EXPECT_TRUE(grid.load("escaped.json"));
    ASSERT_EQ(grid.lst.size(), 1u);
    EXPECT_EQ(grid.lst[0].textos, "\xc3\x89VORA");
    // Cleared so that the message looked for below can only come from bad.json.
    engine::Log::clear();
    EXPECT_FALSE(grid.load("bad.json"));
    EXPECT_TRUE(engine::Log::contains("VXGrid: cell table bad.json: lst[0].sizes[0] is not an integer"));
    EXPECT_EQ(grid.lst[0].textos, "\xc3\x89VORA");  // a bad table leaves the grid as it was
    engine::Resources::setRoots(roots);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The counts and sizes are compared first so that the loop can index both lists. Position and yaw
// are compared by their bits, which keeps a lost minus sign on zero from passing.
bool sameCells(const content::world::WorldData& a, const content::world::WorldData& b) {
    if (a.qtdeI != b.qtdeI || a.qtdeJ != b.qtdeJ || a.cells.size() != b.cells.size()) return false;
    for (std::size_t k = 0; k < a.cells.size(); ++k) {
        const auto &x = a.cells[k], &y = b.cells[k];
        if (x.i != y.i || x.j != y.j || !sameBits(x.position, y.position) || x.prefabName != y.prefabName ||
            std::memcmp(&x.yaw, &y.yaw, sizeof x.yaw) != 0)
            return false;
    }
    return true;
}

// A key with an escape keeps the one-pass reader out: the same table through the document reader.
std::string throughDocument(const std::string& text) { return "{\"x\\u0041\":1," + text.substr(text.find('{') + 1); }

TEST(VXGridScan, WorldCellsReadInOnePassAsTheDocumentReaderHasThem) {
    engine::Resources::setRoots(engine::Resources::defaultRoots(HAULIER_DESKTOP_EXE));
    const auto shipped = engine::Resources::loadText(VXGrid::kDefaultCellTable);
    ASSERT_TRUE(shipped);
    const std::string texts[] = {
        *shipped,
        table(R"({"i":3,"j":-4,"position":[1,2,3],"eulerAngles":[0,-0,0],"prefabName":"Cross"})"),
        table(R"({"position":[1,2,3]})"),                        // no turn: an error, no cells
        table(R"({"i":1.5,"position":[1,2,3],"eulerAngles":[0,0,0]})"),  // not whole: an error
        table(R"({"position":[1,2,3,4],"eulerAngles":[0,0,0]})"),       // a fourth number passed over
    };
    for (const std::string& text : texts) {
        // Cut to 120 characters because the shipped table would otherwise be printed whole with
        // each failure.
        SCOPED_TRACE(text.substr(0, 120));
        content::world::WorldData scanned, document;
        content::world::readCells(scanned, text);
        content::world::readCells(document, throughDocument(text));
        // Only the grid size and the cells are compared. For the rows that are errors, this means
        // both readers must end up with the same lack of cells.
        EXPECT_TRUE(sameCells(scanned, document));
    }
}

}  // namespace
