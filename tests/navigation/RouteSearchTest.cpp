#include <gtest/gtest.h>

#include "navigation/NetworkBuilder.h"
#include "navigation/RouteSearch.h"
#include "platform/core/Log.h"

namespace navigation {
namespace {

using testing::Link;
using testing::makeNetwork;

const OpenListKind kKinds[] = {OpenListKind::Heap, OpenListKind::LinearScan};

const char* kindName(OpenListKind kind) { return kind == OpenListKind::Heap ? "heap" : "linear"; }

std::vector<int> closeOrder(const RouteSearch& search) {
    std::vector<int> out;
    for (int n : search.closeList()) out.push_back(search.nodes()[static_cast<std::size_t>(n)].waypointReference);
    return out;
}

bool anyMarked(const std::vector<WaypointListItem>& network) {
    for (const WaypointListItem& w : network) {
        if (w.inList) return true;
    }
    return false;
}

struct SearchResult {
    std::vector<int> route;
    std::vector<int> closed;
    bool found;
};

SearchResult run(std::vector<WaypointListItem>& network, OpenListKind kind, int start, int end) {
    RouteSearch search(network, kind);
    SearchResult r{search.FindPath(start, end), {}, search.pathFound()};
    r.closed = closeOrder(search);
    EXPECT_FALSE(anyMarked(network)) << kindName(kind) << ": inList left set";
    return r;
}

// Both open lists must give every one of these results.
struct Case {
    const char* name;
    std::vector<glm::vec3> positions;
    std::vector<Link> links;
    int start;
    int end;
    std::vector<int> route;
    std::vector<int> closed;
    bool found;
};

std::vector<Case> cases() {
    return {
        // Three successors at equal cost: expanded in insertion order (next, right, left), never by index.
        {"equal keys expand in insertion order",
         {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {9, 0, 9}},
         {{3, 1, 2}, {}, {}, {}},
         0, 4, {0, 2}, {0, 3, 1, 2}, false},
        // 1 is first reached straight from 0 (cost 100) and keeps that node although 0-2-1 is cheaper.
        {"first arrival keeps its node",
         {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {20, 0, 0}},
         {{1, 2}, {3}, {1}, {}},
         0, 3, {0, 1, 3}, {0, 2, 1, 3}, true},
        // The end is the right link of 0: left (2) is never generated and the end closes the list.
        {"early stop at the end node",
         {{0, 0, 0}, {0, 0, 5}, {-5, 0, 0}, {5, 0, 0}},
         {{1, 3, 2}, {}, {}, {}},
         0, 3, {0, 3}, {0, 3}, true},
        // Start equals end: the start itself never counts; the loop back to it does.
        {"start equals end through a loop",
         {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}},
         {{1}, {2}, {0}},
         0, 0, {0, 1, 2, 0}, {0, 1, 2, 0}, true},
        {"start equals end without a way back",
         {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}},
         {{1}, {2}, {}},
         0, 0, {0, 1, 2}, {0, 1, 2}, false},
        // Another waypoint on the end's exact position is an arrival too.
        {"arrival by position",
         {{0, 0, 0}, {3, 0, 3}, {0, 0, 7}, {3, 0, 3}},
         {{1}, {}, {3}, {}},
         0, 3, {0, 1}, {0, 1}, true},
        // Unreachable end: the chain to the last expanded waypoint (2, the farthest), not an error.
        {"partial route when the end cannot be reached",
         {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {50, 0, 50}},
         {{1}, {2}, {}, {}},
         0, 3, {0, 1, 2}, {0, 1, 2}, false},
        {"start without links",
         {{0, 0, 0}, {5, 0, 0}},
         {{}, {}},
         0, 1, {0}, {0}, false},
    };
}

TEST(RouteSearch, SearchCasesWithBothOpenLists) {
    for (const Case& c : cases()) {
        for (OpenListKind kind : kKinds) {
            std::vector<WaypointListItem> network = makeNetwork(c.positions, c.links);
            const SearchResult r = run(network, kind, c.start, c.end);
            EXPECT_EQ(r.route, c.route) << c.name << " (" << kindName(kind) << ")";
            EXPECT_EQ(r.closed, c.closed) << c.name << " (" << kindName(kind) << ")";
            EXPECT_EQ(r.found, c.found) << c.name << " (" << kindName(kind) << ")";
        }
    }
}

TEST(RouteSearch, EarlyStopGeneratesNoFurtherLinks) {
    std::vector<WaypointListItem> network =
        makeNetwork({{0, 0, 0}, {0, 0, 5}, {-5, 0, 0}, {5, 0, 0}}, {{1, 3, 2}, {}, {}, {}});
    RouteSearch search(network);
    search.FindPath(0, 3);
    for (const Node& n : search.nodes()) EXPECT_NE(n.waypointReference, 2) << "left link generated after arrival";
}

TEST(RouteSearch, CostIsSquaredLengthAndKeyIgnoresHeuristic) {
    // 0->1 is short but heads away from the end; with f = g it is still expanded before 2.
    std::vector<WaypointListItem> network =
        makeNetwork({{0, 0, 0}, {0, 0, -1}, {0, 0, 2}, {0, 0, 10}}, {{1, 2}, {}, {3}, {}});
    RouteSearch search(network);
    EXPECT_EQ(search.FindPath(0, 3), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(closeOrder(search), (std::vector<int>{0, 1, 2, 3}));
    const Node& arrival = search.nodes()[static_cast<std::size_t>(search.closeList().back())];
    EXPECT_FLOAT_EQ(arrival.g, 4.0f + 64.0f);
    EXPECT_FLOAT_EQ(arrival.f, arrival.g);
}

// The heap search keeps its own copy of positions and links: a reused search must see a network that
// was replaced in place (same storage, same size) once it is told, and a reallocated one by itself.
TEST(RouteSearch, ReusedSearchFollowsAReplacedNetwork) {
    const std::vector<glm::vec3> positions = {{0, 0, 0}, {0, 0, 5}, {5, 0, 0}, {5, 0, 5}};
    std::vector<WaypointListItem> network = makeNetwork(positions, {{1}, {3}, {}, {}});
    RouteSearch search(network);
    ASSERT_EQ(search.FindPath(0, 3), (std::vector<int>{0, 1, 3}));

    const std::vector<WaypointListItem> viaTwo = makeNetwork(positions, {{2}, {}, {3}, {}});
    std::copy(viaTwo.begin(), viaTwo.end(), network.begin());
    RouteSearch::networkReplaced();
    EXPECT_EQ(search.FindPath(0, 3), (std::vector<int>{0, 2, 3})) << "in-place replacement";

    std::vector<WaypointListItem> grown = makeNetwork({{0, 0, 0}, {0, 0, 5}, {5, 0, 0}, {5, 0, 5}, {9, 0, 9}},
                                                      {{1}, {3}, {}, {4}, {}});
    network.swap(grown);
    EXPECT_EQ(search.FindPath(0, 4), (std::vector<int>{0, 1, 3, 4})) << "new storage";
}

TEST(RouteSearch, WaypointOutsideTheNetworkIsAnErrorNotACrash) {
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    engine::Log::clear();
    std::vector<WaypointListItem> network = makeNetwork({{0, 0, 0}}, {{}});
    RouteSearch search(network);
    EXPECT_TRUE(search.FindPath(0, 7).empty());
    EXPECT_TRUE(engine::Log::contains("waypoint 7"));
    engine::Log::clear();
}

void expectSameSearch(std::vector<WaypointListItem>& network, int start, int end, const std::string& label) {
    const SearchResult heap = run(network, OpenListKind::Heap, start, end);
    const SearchResult linear = run(network, OpenListKind::LinearScan, start, end);
    ASSERT_EQ(heap.closed, linear.closed) << label;
    ASSERT_EQ(heap.route, linear.route) << label;
    ASSERT_EQ(heap.found, linear.found) << label;
}

TEST(RouteSearch, HeapMatchesLinearScanOnRandomLatticeNetworks) {
    int found = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const int count = 20 + static_cast<int>(seed % 7) * 40;
        std::vector<WaypointListItem> network =
            seed % 2 == 0 ? testing::randomLatticeNetwork(count, seed, 6 + static_cast<int>(seed % 5))
                          : testing::gridLatticeNetwork(10, count / 10, seed);
        std::mt19937 rng(seed * 7919u);
        std::uniform_int_distribution<int> pick(0, count - 1);
        for (int trial = 0; trial < 5; ++trial) {
            const int start = pick(rng);
            const int end = trial == 0 ? start : pick(rng);
            expectSameSearch(network, start, end,
                             "seed " + std::to_string(seed) + " start " + std::to_string(start) + " end " + std::to_string(end));
            RouteSearch probe(network);
            probe.FindPath(start, end);
            found += probe.pathFound() ? 1 : 0;
        }
    }
    // The generator must exercise both arrivals and partial routes.
    EXPECT_GT(found, 100);
    EXPECT_LT(found, 1000);
}

TEST(RouteSearch, HeapMatchesLinearScanOnTenThousandWaypoints) {
    const int count = 10000;
    std::vector<WaypointListItem> network = testing::gridLatticeNetwork(100, 100, 2024u);
    // Corner to corner of the index range, plus an unreachable-ish pair, so most of the network is searched.
    for (auto [start, end] : {std::pair{0, count - 1}, std::pair{count / 2, 3}, std::pair{17, 17}}) {
        expectSameSearch(network, start, end, "start " + std::to_string(start) + " end " + std::to_string(end));
    }
    RouteSearch search(network);
    search.FindPath(0, count - 1);
    EXPECT_GT(search.closeList().size(), 1000u) << "the run should cover a large part of the network";
}

}  // namespace
}  // namespace navigation
