#pragma once

#include <cstdint>
#include <vector>

#include "navigation/WaypointListItem.h"

namespace navigation {

// How the open list picks the next node. Both pick the same node every step (lowest f, first inserted
// among equals); LinearScan is the plain front-to-back scan kept as the reference for tests and
// benchmarks, Heap does the same choice in O(log n).
enum class OpenListKind { Heap, LinearScan };

// Search node. Nodes live in the search's node array; parent is an index into it (-1 for the start).
struct Node {
    int waypointReference = -1;  // waypoint index
    int parent = -1;
    float f = 0.0f;  // ordering key: g alone, no heuristic term
    float g = 0.0f;  // sum of squared segment lengths from the start, m^2
    float h = 0.0f;  // squared straight-line distance to the end, m^2
};

// Best-first search over a waypoint network, usable with any network vector (the game's PathFinder.path
// or a tool's own list). It uses the records' inList marks as its closed set and leaves them all false.
// Storage is reused between searches, so repeated searches allocate nothing once warmed up.
class RouteSearch {
public:
    explicit RouteSearch(std::vector<WaypointListItem>& network, OpenListKind kind = OpenListKind::Heap)
        : network_(&network), kind_(kind) {}

    // Chain of waypoint indices from startPos to the end, or to the last expanded waypoint when the end
    // cannot be reached. Empty (and an error logged) when startPos or endPos is not a waypoint.
    std::vector<int> FindPath(int startPos, int endPos);
    void FindPath(int startPos, int endPos, std::vector<int>& result);

    bool pathFound() const { return pathFound_; }
    OpenListKind kind() const { return kind_; }
    // Of the last search: every node made, and the expanded ones in expansion order (arrival last).
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<int>& closeList() const { return closeList_; }

private:
    struct HeapEntry {
        float f;
        int node;  // node ids grow with insertion, so they double as the insertion order
    };

    void pushOpen(int node);
    int popLowestF();
    int SearchLowestF() const;
    void CreateSuccessorNode(int waypoint, int parent, int objective);

    std::vector<WaypointListItem>* network_;
    OpenListKind kind_;
    bool pathFound_ = false;
    std::vector<Node> nodes_;
    std::vector<int> openList_;     // LinearScan: node ids in insertion order
    std::vector<HeapEntry> heap_;   // Heap: min-heap on (f, node id)
    std::vector<int> closeList_;
};

}  // namespace navigation
