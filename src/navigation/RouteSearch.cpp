#include "navigation/RouteSearch.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace navigation {
namespace {

float squaredDistance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// std heap functions keep the greatest on top; "greater" here means expanded later.
bool expandsLater(float fa, int na, float fb, int nb) { return fa > fb || (fa == fb && na > nb); }

}  // namespace

std::vector<int> RouteSearch::FindPath(int startPos, int endPos) {
    std::vector<int> result;
    FindPath(startPos, endPos, result);
    return result;
}

void RouteSearch::FindPath(int startPos, int endPos, std::vector<int>& result) {
    std::vector<WaypointListItem>& path = *network_;
    result.clear();
    pathFound_ = false;
    nodes_.clear();
    openList_.clear();
    heap_.clear();
    closeList_.clear();

    const int count = static_cast<int>(path.size());
    if (startPos < 0 || startPos >= count || endPos < 0 || endPos >= count) {
        engine::Log::error("route search: waypoint " + std::to_string(startPos < 0 || startPos >= count ? startPos : endPos) +
                           " is not in a network of " + std::to_string(count));
        return;
    }

    nodes_.push_back(Node{startPos, -1, 0.0f, 0.0f, 0.0f});
    pushOpen(0);
    path[static_cast<std::size_t>(startPos)].inList = true;

    while (!(kind_ == OpenListKind::Heap ? heap_.empty() : openList_.empty())) {
        const int n = popLowestF();
        closeList_.push_back(n);
        const WaypointListItem& w = path[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(n)].waypointReference)];
        const int links[3] = {w.next, w.right, w.left};
        for (int link : links) {
            if (link != -1) CreateSuccessorNode(link, n, endPos);
        }
        if (pathFound_) break;
    }

    for (int n = closeList_.back(); n != -1; n = nodes_[static_cast<std::size_t>(n)].parent) {
        result.push_back(nodes_[static_cast<std::size_t>(n)].waypointReference);
    }
    std::reverse(result.begin(), result.end());

    // Every node made is either open or closed (dropped successors never become nodes), so clearing
    // through the node array clears both lists' marks.
    for (const Node& node : nodes_) path[static_cast<std::size_t>(node.waypointReference)].inList = false;
}

void RouteSearch::pushOpen(int node) {
    if (kind_ == OpenListKind::LinearScan) {
        openList_.push_back(node);
        return;
    }
    heap_.push_back(HeapEntry{nodes_[static_cast<std::size_t>(node)].f, node});
    std::push_heap(heap_.begin(), heap_.end(),
                   [](const HeapEntry& a, const HeapEntry& b) { return expandsLater(a.f, a.node, b.f, b.node); });
}

int RouteSearch::popLowestF() {
    if (kind_ == OpenListKind::LinearScan) {
        const int i = SearchLowestF();
        const int node = openList_[static_cast<std::size_t>(i)];
        openList_.erase(openList_.begin() + i);  // the others keep their order
        return node;
    }
    std::pop_heap(heap_.begin(), heap_.end(),
                  [](const HeapEntry& a, const HeapEntry& b) { return expandsLater(a.f, a.node, b.f, b.node); });
    const int node = heap_.back().node;
    heap_.pop_back();
    return node;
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
    pushOpen(static_cast<int>(nodes_.size()) - 1);
    w.inList = true;
}

}  // namespace navigation
