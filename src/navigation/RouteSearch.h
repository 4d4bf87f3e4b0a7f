#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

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
// or a tool's own list). Storage is reused between searches, so repeated searches allocate nothing once
// warmed up.
//
// Heap reads a compact copy of the positions and links, made on the first search and again whenever
// the network's storage or size changes or networkReplaced() was called, and keeps its marks in its own
// stamp array. LinearScan reads the records themselves and uses their inList marks as its closed set
// (leaving them all false), as the plain reference does.
class RouteSearch {
public:
    explicit RouteSearch(std::vector<WaypointListItem>& network, OpenListKind kind = OpenListKind::Heap)
        : network_(&network), kind_(kind) {}

    // Every search made after this call first re-reads its network: for in-place edits of positions
    // or links, which the storage check cannot see.
    static void networkReplaced() { ++networkEpoch_; }

    // What one expansion reads of a waypoint, in one place: a scan of the whole network reads a
    // third of the records' bytes.
    struct alignas(32) CompactWaypoint {
        glm::vec3 position;
        std::array<int, 3> links;  // next, right, left: the expansion order
        std::uint32_t visitStamp = 0;  // the heap search's mark: equal to its stamp once seen
    };
    // The network in that form, brought up to date first.
    const std::vector<CompactWaypoint>& compactNetwork() {
        refreshCompactNetwork();
        return compact_;
    }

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
    // Open list of the heap search: a radix heap on f's bits with first-in first-out buckets, so the
    // smallest f comes first and equal f's come in the order they were made. Keys taken out never
    // decrease (a successor's cost only adds to its parent's), which is what a radix heap needs.
    class MonotoneHeap {
    public:
        void clear();
        bool empty() const { return size_ == 0; }
        void push(float f, int node);
        int popMin();

    private:
        struct Entry {
            std::uint32_t key;  // f's bits: f is a sum of squares, never negative, so they order as f
            int node;
        };
        int bucketOf(std::uint32_t key) const;
        std::array<std::vector<Entry>, 33> buckets_;
        std::array<std::uint32_t, 33> bucketMin_{};  // smallest key of each non-empty bucket
        std::size_t head_ = 0;  // next entry of bucket 0 to hand out
        std::uint32_t last_ = 0;
        std::size_t size_ = 0;
    };

    void findWithHeap(int startPos, int endPos);
    void findWithLinearScan(int startPos, int endPos);
    void refreshCompactNetwork();
    bool markVisited(int waypoint);
    void CreateSuccessorNode(int waypoint, int parent, int objective);
    int SearchLowestF() const;

    std::vector<WaypointListItem>* network_;
    OpenListKind kind_;
    bool pathFound_ = false;
    std::vector<Node> nodes_;
    std::vector<int> openList_;  // LinearScan: node ids in insertion order
    MonotoneHeap heap_;
    std::vector<int> closeList_;

    std::vector<CompactWaypoint> compact_;  // the heap search's own view of the network
    const WaypointListItem* compactOf_ = nullptr;
    std::size_t compactSize_ = 0;
    unsigned compactEpoch_ = 0;
    std::uint32_t stamp_ = 0;

    static inline unsigned networkEpoch_ = 1;
};

}  // namespace navigation
