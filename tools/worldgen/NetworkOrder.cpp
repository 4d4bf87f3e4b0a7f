/*
 * Renumbers a finished network so that waypoints close to each other get close indices. It builds
 * an undirected graph from links and short distances, looks for a waypoint at the network's far
 * end, and numbers breadth first from there. The records are then put in the new order, and the
 * indices held by waypoints and tiles are translated with the same table.
 */
#include "NetworkOrder.h"

#include <algorithm>
#include <deque>

#include <glm/geometric.hpp>

namespace worldgen {

namespace {

// Waypoints closer than this are neighbours too: the two carriageways of one road.
constexpr float kTwinDistance = 12.0f;

using Graph = std::vector<std::vector<int>>;

// Expects each waypoint's index to equal its place in the list, since links are joined by index
// and close pairs by place.
Graph neighbourGraph(const std::vector<navigation::WaypointListItem>& waypoints) {
    Graph g(waypoints.size());
    auto join = [&](int a, int b) {
        if (a < 0 || b < 0 || a == b) return;
        g[static_cast<std::size_t>(a)].push_back(b);
        g[static_cast<std::size_t>(b)].push_back(a);
    };
    for (const auto& w : waypoints) {
        join(w.index, w.next);
        join(w.index, w.left);
        join(w.index, w.right);
    }
    // Compares each pair once, so the time grows with the square of the number of waypoints.
    for (std::size_t a = 0; a < waypoints.size(); ++a)
        for (std::size_t b = a + 1; b < waypoints.size(); ++b)
            if (glm::distance(waypoints[a].position, waypoints[b].position) < kTwinDistance)
                join(static_cast<int>(a), static_cast<int>(b));
    // A pair can be both linked and close and so be entered more than once; sorting also fixes the
    // order of the visit.
    for (auto& list : g) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return g;
}

// Breadth-first visit from start, then from every waypoint not reached yet; neighbours in
// ascending old index so the result is deterministic.
std::vector<int> visitOrder(const Graph& g, int start, std::vector<int>* hops = nullptr) {
    std::vector<int> order;
    order.reserve(g.size());
    std::vector<int> depth(g.size(), -1);
    std::deque<int> queue;
    // Depth is set when a waypoint is queued, not when it is taken out, so it can't enter the
    // queue twice.
    auto from = [&](int s) {
        if (depth[static_cast<std::size_t>(s)] >= 0) return;
        depth[static_cast<std::size_t>(s)] = 0;
        queue.push_back(s);
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            order.push_back(v);
            for (int u : g[static_cast<std::size_t>(v)]) {
                if (depth[static_cast<std::size_t>(u)] >= 0) continue;
                depth[static_cast<std::size_t>(u)] = depth[static_cast<std::size_t>(v)] + 1;
                queue.push_back(u);
            }
        }
    };
    from(start);
    // Separate parts of the network follow one after the other, each counting its hops from 0
    // again. This guarantees that order holds every waypoint once.
    for (std::size_t s = 0; s < g.size(); ++s) from(static_cast<int>(s));
    if (hops) *hops = std::move(depth);
    return order;
}

// A far end of the network: repeatedly the waypoint farthest in hops from the last one.
int peripheralWaypoint(const Graph& g) {
    int start = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<int> hops;
        visitOrder(g, start, &hops);
        // On equal distance max_element takes the lowest index, which keeps the result repeatable.
        start = static_cast<int>(std::max_element(hops.begin(), hops.end()) - hops.begin());
    }
    return start;
}

}  // namespace

void numberBreadthFirst(BuiltNetwork& net) {
    // The search for a far end starts at waypoint 0, so there must be one.
    if (net.waypoints.empty()) return;
    const Graph g = neighbourGraph(net.waypoints);
    const std::vector<int> order = visitOrder(g, peripheralWaypoint(g));

    // The inverse of order: for an order of 2, 0, 1, old index 2 becomes 0, 0 becomes 1 and 1
    // becomes 2.
    std::vector<int> renamed(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) renamed[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    auto rename = [&](int old) { return old < 0 ? -1 : renamed[static_cast<std::size_t>(old)]; };

    std::vector<navigation::WaypointListItem> waypoints;
    waypoints.reserve(order.size());
    for (int old : order) {
        navigation::WaypointListItem w = std::move(net.waypoints[static_cast<std::size_t>(old)]);
        w.index = rename(w.index);
        w.next = rename(w.next);
        w.left = rename(w.left);
        w.right = rename(w.right);
        waypoints.push_back(std::move(w));
    }
    net.waypoints = std::move(waypoints);
    // The tiles' tables hold the old indices too and would point at the wrong waypoints without
    // this; entries of -1 stay -1.
    for (TileInstance& t : net.tiles) {
        for (int& i : t.global) i = rename(i);
        for (int& i : t.inPort) i = rename(i);
        for (int& i : t.stopLine) i = rename(i);
    }
}

}  // namespace worldgen
