/*
 * Turns the grid of road cells into one linked list of waypoints. Each cell with a road becomes a
 * tile with a shared local layout, its waypoints get a first numbering, and records are then
 * filled in and joined across cell borders. Curves, headings and curve speeds follow once
 * positions and links are complete. The final renumbering comes last, because the earlier stages
 * use a waypoint's index as its place in the list.
 */
#include "NetworkBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <map>

#include "NetworkOrder.h"
#include "navigation/VXBezier.h"
#include "shared/MathConstants.h"

namespace worldgen {

namespace {

// Each pair of shape and kind is built once. Tiles keep a pointer to the result, which stays valid
// because a std::map doesn't move its entries when it grows and the static cache lives until the
// program ends.
const LocalLayout& cachedLayout(TileShape shape, CellKind kind) {
    static std::map<std::pair<int, int>, LocalLayout> cache;
    const auto key = std::make_pair(static_cast<int>(shape), static_cast<int>(kind));
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, buildLayout(shape, kind)).first;
    return it->second;
}

// State of the first numbering: counter is the next free index, and done marks the tiles that have
// been handled. It refers to the network's own tile list, which must not grow while this is in
// use.
struct Numbering {
    std::vector<TileInstance>& tiles;
    std::vector<bool> done;
    int counter = 0;

    void emit(TileInstance& t, const std::vector<int>& locals) {
        for (int l : locals) {
            // A waypoint that already has a number keeps it, so a chain may share waypoints with
            // one emitted before.
            if (t.global[static_cast<std::size_t>(l)] >= 0) continue;
            t.global[static_cast<std::size_t>(l)] = counter++;
        }
    }
    void emitAll(int tileIndex) {
        TileInstance& t = tiles[static_cast<std::size_t>(tileIndex)];
        if (done[static_cast<std::size_t>(tileIndex)]) return;
        done[static_cast<std::size_t>(tileIndex)] = true;
        std::vector<int> all(t.layout->waypoints.size());
        for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
        emit(t, all);
    }
};

// Tiles that merely carry a road on, with two open sides; all other shapes act as nodes where a
// walk stops.
bool isLink(const TileInstance& t) { return t.shape == TileShape::Straight || t.shape == TileShape::Bend; }

}  // namespace

float tightestRadius(const std::vector<glm::vec3>& points) {
    float tightest = std::numeric_limits<float>::infinity();
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        // The circle through three points: R = abc / (4 area), in the ground plane.
        const glm::vec2 a(points[k - 1].x, points[k - 1].z), b(points[k].x, points[k].z), c(points[k + 1].x, points[k + 1].z);
        const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
        const float twiceArea = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        // Also catches points that coincide, where the division below would be by zero.
        if (twiceArea < 1e-6f) continue;  // straight here
        tightest = std::min(tightest, ab * bc * ca / (2.0f * twiceArea));
    }
    return tightest;
}

// Solves v * v / r = 3 for v and rounds down to tens: a radius of 100 m gives 17.3 m/s or 62 km/h,
// so 60. A radius of 10 m gives 19.7, which rounds to 10 and is raised to 20. A straight yields
// infinity, which drops out when the caller takes the minimum.
float curveSpeedLimit(const std::vector<glm::vec3>& points) {
    constexpr float kSideways = 3.0f;  // m/s^2 a loaded truck takes through a bend
    const float radius = tightestRadius(points);
    if (!std::isfinite(radius)) return std::numeric_limits<float>::infinity();
    const float kmh = std::sqrt(kSideways * radius) * 3.6f;
    return std::max(20.0f, std::floor(kmh / 10.0f) * 10.0f);
}

// Heading 0 points along +z and 90 along +x, so a step along -x gives -90 and is returned as 270.
// A climb of one in one gives a pitch of -45. A zero vector has no direction and gives zero
// angles.
glm::vec3 lookEuler(glm::vec3 d) {
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    if (horizontal < 1e-6f && std::fabs(d.y) < 1e-6f) return glm::vec3(0.0f);
    float yaw = std::atan2(d.x, d.z) * shared::kRadToDeg;
    if (yaw < 0.0f) yaw += 360.0f;
    // A tiny negative heading plus 360 can round to exactly 360 in float; this brings it back to
    // 0.
    if (yaw >= 360.0f) yaw -= 360.0f;
    const float pitch = std::atan2(-d.y, horizontal) * shared::kRadToDeg;
    return {pitch, yaw, 0.0f};
}

BuiltNetwork buildNetwork(const WorldLayout& world) {
    BuiltNetwork net;
    net.tileAt.assign(world.cells.size(), -1);
    for (int j = 0; j < kGridJ; ++j)
        for (int i = 0; i < kGridI; ++i) {
            const Cell& c = world.at(i, j);
            if (!c.mask) continue;
            TileInstance t;
            t.cell = {i, j};
            t.shape = shapeOfMask(c.mask);
            t.cls = c.cls;
            // Special kinds exist for straight tiles; a bend or junction in such a cell is built
            // as plain.
            t.kind = t.shape == TileShape::Straight ? c.kind : CellKind::Plain;
            t.prefab = templateName(t.shape, t.cls, t.kind);
            t.rotation = rotationForMask(c.mask);
            t.layout = &cachedLayout(t.shape, t.kind);
            t.global.assign(t.layout->waypoints.size(), -1);
            net.tileAt[static_cast<std::size_t>(i + j * kGridI)] = static_cast<int>(net.tiles.size());
            net.tiles.push_back(std::move(t));
        }

    // A first numbering, road by road (the final one is breadth first, at the end): junctions and lots
    // in scan order; from each, walk its roads to the next junction,
    // giving each cell its forward then its backward waypoints, and number that junction next.
    Numbering num{net.tiles, std::vector<bool>(net.tiles.size(), false)};
    auto tileIndexAt = [&](glm::ivec2 c) { return net.tileAt[static_cast<std::size_t>(c.x + c.y * kGridI)]; };
    std::vector<int> pending;
    // Follows each road leaving a node until it meets another node or a tile that is already done,
    // and puts newly found nodes on the pending stack.
    auto walkFrom = [&](int nodeTile) {
        const TileInstance& node = net.tiles[static_cast<std::size_t>(nodeTile)];
        const int mask = world.at(node.cell.x, node.cell.y).mask;
        for (int s = 0; s < 4; ++s) {
            if (!(mask & (1 << s))) continue;
            glm::ivec2 cur = node.cell + sideStep(s);
            int enteredFrom = opposite(s);
            while (true) {
                const int ti = tileIndexAt(cur);
                assert(ti >= 0);
                TileInstance& t = net.tiles[static_cast<std::size_t>(ti)];
                if (!isLink(t)) {
                    if (!num.done[static_cast<std::size_t>(ti)]) {
                        num.emitAll(ti);
                        pending.push_back(ti);
                    }
                    break;
                }
                // This road was already walked from its other end, so its tiles have their
                // numbers.
                if (num.done[static_cast<std::size_t>(ti)]) break;
                num.done[static_cast<std::size_t>(ti)] = true;
                const int cm = world.at(cur.x, cur.y).mask;
                // A link has exactly two open sides, so clearing the one entered by leaves a
                // single bit whose position is the exit. For mask 0101 entered from side 0, 0100
                // remains and the exit is side 2.
                const int exitSide = __builtin_ctz(static_cast<unsigned>(cm & ~(1 << enteredFrom)));
                // The tile is marked done before this, so nothing visits it again: the two chains
                // together must cover all waypoints of the layout, or one would keep index -1.
                num.emit(t, t.layout->chainFrom[static_cast<std::size_t>(t.worldToLocalSide(enteredFrom))]);
                num.emit(t, t.layout->chainFrom[static_cast<std::size_t>(t.worldToLocalSide(exitSide))]);
                cur = cur + sideStep(exitSide);
                enteredFrom = opposite(exitSide);
            }
        }
    };
    for (std::size_t ti = 0; ti < net.tiles.size(); ++ti) {
        if (isLink(net.tiles[ti]) || num.done[ti]) continue;
        num.emitAll(static_cast<int>(ti));
        pending.push_back(static_cast<int>(ti));
        while (!pending.empty()) {
            // Taking the newest node first makes the walk go deep along one road before it returns
            // to the others.
            const int n = pending.back();
            pending.pop_back();
            walkFrom(n);
        }
    }
    for (std::size_t ti = 0; ti < net.tiles.size(); ++ti) num.emitAll(static_cast<int>(ti));  // closed loops

    // Records with their links.
    net.waypoints.resize(static_cast<std::size_t>(num.counter));
    // Curve handles as offsets turned into world directions, stored by first index until the
    // curves are computed below.
    std::vector<glm::vec3> handle1(net.waypoints.size()), handle2(net.waypoints.size());
    for (TileInstance& t : net.tiles) {
        const ClassParams params = classParams(t.cls);
        const int mask = world.at(t.cell.x, t.cell.y).mask;
        for (std::size_t l = 0; l < t.layout->waypoints.size(); ++l) {
            const LocalWaypoint& lw = t.layout->waypoints[l];
            navigation::WaypointListItem& w = net.waypoints[static_cast<std::size_t>(t.global[l])];
            auto g = [&](int local) { return local < 0 ? -1 : t.global[static_cast<std::size_t>(local)]; };
            w.index = t.global[l];
            w.position = t.toWorld(lw.pos);
            // The waypoints of a dead end that don't spawn traffic get 20 instead of the speed of
            // the road class.
            w.speed = t.shape == TileShape::DeadEnd && lw.notSpawner ? 20.0f : params.speed;
            w.lanes = t.shape == TileShape::DeadEnd ? 1 : params.lanes;
            w.laneDistance = params.laneDistance;
            w.next = g(lw.next);
            w.left = g(lw.left);
            w.right = g(lw.right);
            w.crossing = lw.crossing;
            w.notSpawner = lw.notSpawner || lw.crossing;
            w.bezier = lw.bezier;
            handle1[static_cast<std::size_t>(w.index)] = rotateY(lw.handle1, t.rotation);
            handle2[static_cast<std::size_t>(w.index)] = rotateY(lw.handle2, t.rotation);
        }
        // The layout names its sides before rotation. For a tile turned by 90 degrees, world side
        // 0 is local side 3.
        for (int s = 0; s < 4; ++s) {
            const int ls = t.worldToLocalSide(s);
            const int in = t.layout->inPort[static_cast<std::size_t>(ls)];
            const int stop = t.layout->stopLine[static_cast<std::size_t>(ls)];
            t.inPort[static_cast<std::size_t>(s)] = in < 0 ? -1 : t.global[static_cast<std::size_t>(in)];
            t.stopLine[static_cast<std::size_t>(s)] = stop < 0 ? -1 : t.global[static_cast<std::size_t>(stop)];
        }
        (void)mask;
    }
    // A separate pass, because a tile's exit needs the inPort of its neighbour, which may come
    // later in the list. Leaving by side s means entering the neighbour by the opposite side.
    for (const TileInstance& t : net.tiles) {
        const int mask = world.at(t.cell.x, t.cell.y).mask;
        for (int s = 0; s < 4; ++s) {
            if (!(mask & (1 << s))) continue;
            const int out = t.layout->outPort[static_cast<std::size_t>(t.worldToLocalSide(s))];
            const glm::ivec2 nb = t.cell + sideStep(s);
            const TileInstance* other = net.tile(nb.x, nb.y);
            assert(out >= 0 && other);
            net.waypoints[static_cast<std::size_t>(t.global[static_cast<std::size_t>(out)])].next =
                other->inPort[static_cast<std::size_t>(opposite(s))];
        }
    }
    // Curves and headings once every link is known.
    std::vector<int> predecessor(net.waypoints.size(), -1);
    // Needed for waypoints without a next, which take the heading of the link that arrives there.
    // Where several lead to the same waypoint, the last one in the list counts.
    for (const auto& w : net.waypoints)
        if (w.next >= 0) predecessor[static_cast<std::size_t>(w.next)] = w.index;
    for (auto& w : net.waypoints) {
        const std::size_t i = static_cast<std::size_t>(w.index);
        if (w.next >= 0) {
            const glm::vec3 p3 = net.waypoints[static_cast<std::size_t>(w.next)].position;
            // The second handle is added to the end point, which can belong to the neighbouring
            // tile.
            if (w.bezier)
                w.positionsBezier = navigation::VXBezier::CalculateCubicBezierPoint(
                    kBezierSegments, w.position, w.position + handle1[i], p3 + handle2[i], p3);
            // A curve starts along its first step, not along the chord to its end.
            const bool curved = w.bezier && w.positionsBezier.size() >= 2;
            w.rotation = lookEuler(curved ? w.positionsBezier[1] - w.positionsBezier[0] : p3 - w.position);
            // A curve can lower the speed set from the road class but can't raise it.
            if (curved) w.speed = std::min(w.speed, curveSpeedLimit(w.positionsBezier));
        } else if (predecessor[i] >= 0) {
            w.rotation = lookEuler(w.position - net.waypoints[static_cast<std::size_t>(predecessor[i])].position);
        }
    }
    numberBreadthFirst(net);
    return net;
}

}  // namespace worldgen
