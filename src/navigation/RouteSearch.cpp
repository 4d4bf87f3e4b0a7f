#include "navigation/RouteSearch.h"

#include <algorithm>
#include <bit>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace navigation {
namespace {

float squaredDistance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

std::vector<int> RouteSearch::FindPath(int startPos, int endPos) {
    std::vector<int> result;
    FindPath(startPos, endPos, result);
    return result;
}

void RouteSearch::FindPath(int startPos, int endPos, std::vector<int>& result) {
    result.clear();
    pathFound_ = false;
    nodes_.clear();
    openList_.clear();
    heap_.clear();
    closeList_.clear();

    const int count = static_cast<int>(network_->size());
    if (startPos < 0 || startPos >= count || endPos < 0 || endPos >= count) {
        engine::Log::error("route search: waypoint " + std::to_string(startPos < 0 || startPos >= count ? startPos : endPos) +
                           " is not in a network of " + std::to_string(count));
        return;
    }

    if (kind_ == OpenListKind::Heap) {
        findWithHeap(startPos, endPos);
    } else {
        findWithLinearScan(startPos, endPos);
    }

    for (int n = closeList_.back(); n != -1; n = nodes_[static_cast<std::size_t>(n)].parent) {
        result.push_back(nodes_[static_cast<std::size_t>(n)].waypointReference);
    }
    std::reverse(result.begin(), result.end());
}

void RouteSearch::findWithHeap(int startPos, int endPos) {
    refreshCompactNetwork();
    if (++stamp_ == 0) {  // wrapped: old stamps could match again
        for (CompactWaypoint& w : compact_) w.visitStamp = 0;
        stamp_ = 1;
    }
    const glm::vec3 goal = compact_[static_cast<std::size_t>(endPos)].position;

    nodes_.push_back(Node{startPos, -1, 0.0f, 0.0f, 0.0f});
    heap_.push(0.0f, 0);
    markVisited(startPos);

    while (!heap_.empty()) {
        const int n = heap_.popMin();
        closeList_.push_back(n);
        const Node from = nodes_[static_cast<std::size_t>(n)];
        const CompactWaypoint& w = compact_[static_cast<std::size_t>(from.waypointReference)];
        for (int link : w.links) {
            if (link == -1) continue;
            const glm::vec3 here = compact_[static_cast<std::size_t>(link)].position;
            const float g = from.g + squaredDistance(here, w.position);
            const float h = squaredDistance(goal, here);
            // Arrival is tested before the mark, so the end is accepted however it is reached.
            if (h == 0.0f) {
                pathFound_ = true;
                nodes_.push_back(Node{link, n, g, g, h});
                closeList_.push_back(static_cast<int>(nodes_.size()) - 1);
                return;
            }
            // First arrival wins: a waypoint keeps its first node and cost.
            if (!markVisited(link)) continue;
            // Its expansion comes later and reads its neighbours: start fetching them now.
            for (int onward : compact_[static_cast<std::size_t>(link)].links) {
                if (onward != -1) __builtin_prefetch(&compact_[static_cast<std::size_t>(onward)]);
            }
            heap_.push(g, static_cast<int>(nodes_.size()));
            nodes_.push_back(Node{link, n, g, g, h});
        }
    }
}

void RouteSearch::findWithLinearScan(int startPos, int endPos) {
    std::vector<WaypointListItem>& path = *network_;
    nodes_.push_back(Node{startPos, -1, 0.0f, 0.0f, 0.0f});
    openList_.push_back(0);
    path[static_cast<std::size_t>(startPos)].inList = true;

    while (!openList_.empty()) {
        const int i = SearchLowestF();
        const int n = openList_[static_cast<std::size_t>(i)];
        openList_.erase(openList_.begin() + i);  // the others keep their order
        closeList_.push_back(n);
        const WaypointListItem& w = path[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(n)].waypointReference)];
        const int links[3] = {w.next, w.right, w.left};
        for (int link : links) {
            if (link != -1) CreateSuccessorNode(link, n, endPos);
        }
        if (pathFound_) break;
    }

    // Every node made is either open or closed (dropped successors never become nodes), so clearing
    // through the node array clears both lists' marks.
    for (const Node& node : nodes_) path[static_cast<std::size_t>(node.waypointReference)].inList = false;
}

void RouteSearch::refreshCompactNetwork() {
    const std::vector<WaypointListItem>& path = *network_;
    if (compactOf_ == path.data() && compactSize_ == path.size() && compactEpoch_ == networkEpoch_) return;
    compact_.resize(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        compact_[i] = CompactWaypoint{path[i].position, {path[i].next, path[i].right, path[i].left}, 0u};
    }
    stamp_ = 0;
    compactOf_ = path.data();
    compactSize_ = path.size();
    compactEpoch_ = networkEpoch_;
}

// True when the waypoint was not yet seen in this search (and marks it).
bool RouteSearch::markVisited(int waypoint) {
    std::uint32_t& s = compact_[static_cast<std::size_t>(waypoint)].visitStamp;
    if (s == stamp_) return false;
    s = stamp_;
    return true;
}

int RouteSearch::SearchLowestF() const {
    int lowest = 0;
    for (int i = 1; i < static_cast<int>(openList_.size()); ++i) {
        if (nodes_[static_cast<std::size_t>(openList_[static_cast<std::size_t>(i)])].f <
            nodes_[static_cast<std::size_t>(openList_[static_cast<std::size_t>(lowest)])].f) {
            lowest = i;
        }
    }
    return lowest;
}

void RouteSearch::CreateSuccessorNode(int waypoint, int parent, int objective) {
    if (pathFound_) return;
    std::vector<WaypointListItem>& path = *network_;
    WaypointListItem& w = path[static_cast<std::size_t>(waypoint)];
    const Node& from = nodes_[static_cast<std::size_t>(parent)];
    const float g = from.g + squaredDistance(w.position, path[static_cast<std::size_t>(from.waypointReference)].position);
    const float h = squaredDistance(path[static_cast<std::size_t>(objective)].position, w.position);

    // Arrival is tested before the mark, so the end is accepted however it is reached.
    if (h == 0.0f) {
        pathFound_ = true;
        nodes_.push_back(Node{waypoint, parent, g, g, h});
        closeList_.push_back(static_cast<int>(nodes_.size()) - 1);
        return;
    }
    // First arrival wins: a waypoint keeps its first node and cost.
    if (w.inList) return;
    nodes_.push_back(Node{waypoint, parent, g, g, h});
    openList_.push_back(static_cast<int>(nodes_.size()) - 1);
    w.inList = true;
}

void RouteSearch::MonotoneHeap::clear() {
    for (auto& bucket : buckets_) bucket.clear();
    head_ = 0;
    last_ = 0;
    size_ = 0;
}

int RouteSearch::MonotoneHeap::bucketOf(std::uint32_t key) const {
    return key == last_ ? 0 : 32 - std::countl_zero(key ^ last_);
}

void RouteSearch::MonotoneHeap::push(float f, int node) {
    const std::uint32_t key = std::bit_cast<std::uint32_t>(f);
    const auto b = static_cast<std::size_t>(bucketOf(key));
    std::vector<Entry>& bucket = buckets_[b];
    bucketMin_[b] = bucket.empty() ? key : std::min(bucketMin_[b], key);
    bucket.push_back(Entry{key, node});
    ++size_;
}

int RouteSearch::MonotoneHeap::popMin() {
    std::vector<Entry>& lowest = buckets_[0];
    if (head_ == lowest.size()) {
        lowest.clear();
        head_ = 0;
        std::size_t i = 1;
        while (buckets_[i].empty()) ++i;
        std::vector<Entry>& from = buckets_[i];
        last_ = bucketMin_[i];
        // Every entry of this bucket now shares more leading bits with last_, so it moves lower; in
        // order, so equal keys keep the order they were made in.
        for (const Entry& e : from) {
            const auto b = static_cast<std::size_t>(bucketOf(e.key));
            std::vector<Entry>& to = buckets_[b];
            bucketMin_[b] = to.empty() ? e.key : std::min(bucketMin_[b], e.key);
            to.push_back(e);
        }
        from.clear();
    }
    --size_;
    return lowest[head_++].node;
}

}  // namespace navigation
