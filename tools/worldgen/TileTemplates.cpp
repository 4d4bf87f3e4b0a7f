/*
 * Builds the waypoints of a road tile in one canonical orientation and supplies what goes with its
 * shape: template name, sign slots, road width and the measurements of the parking lot. A cell's
 * mask of connected sides yields a shape and a rotation, and buildLayout fills a LocalLayout for
 * that shape, with links stored as indices into its own waypoint list. Traffic keeps to the right,
 * so each direction has its own chain from an in port to an out port. The ports have the same
 * offsets on each side, which is what lets turned tiles join.
 */
#include "TileTemplates.h"

#include <cassert>
#include <cmath>
#include "shared/MathConstants.h"

namespace worldgen {

namespace {

int bit(int s) { return 1 << s; }

// Incoming traffic travels against sideDir, so its right-hand lane is found from the reversed
// direction. From the south it heads along +z at x = +kCarriagewayOffset.
glm::vec3 inPortPos(int side) {
    const glm::vec3 d = -sideDir(side);
    return sideDir(side) * kPortDistance + rightOf(d) * kCarriagewayOffset;
}
glm::vec3 outPortPos(int side) {
    const glm::vec3 d = sideDir(side);
    return d * kPortDistance + rightOf(d) * kCarriagewayOffset;
}

// Returns an index, not a reference, because a later push_back may move the waypoints.
int add(LocalLayout& l, glm::vec3 pos) {
    LocalWaypoint w;
    w.pos = pos;
    l.waypoints.push_back(w);
    return static_cast<int>(l.waypoints.size()) - 1;
}

void link(LocalLayout& l, int from, int to) { l.waypoints[from].next = to; }

// Each handle is an offset from its own end of the curve, h1 from the start and h2 from the end,
// so h2 normally points back against the direction of arrival.
void curve(LocalLayout& l, int from, int to, glm::vec3 h1, glm::vec3 h2) {
    auto& w = l.waypoints[from];
    w.next = to;
    w.bezier = true;
    w.handle1 = h1;
    w.handle2 = h2;
}

// Lays one direction of travel, so a straight needs a call for each end. On a pass just the middle
// waypoint is raised; the ports keep their height and still meet flat neighbours.
void straightTraversal(LocalLayout& l, int a, CellKind kind) {
    const int b = opposite(a);
    const int in = add(l, inPortPos(a));
    const glm::vec3 d = -sideDir(a);
    glm::vec3 midPos = rightOf(d) * kCarriagewayOffset;
    if (kind == CellKind::Pass) midPos.y = 12.0f;  // the road climbs over the saddle
    const int mid = add(l, midPos);
    const int out = add(l, outPortPos(b));
    link(l, in, mid);
    link(l, mid, out);
    l.inPort[a] = in;
    l.outPort[b] = out;
    l.chainFrom[a] = {in, mid, out};
}

// Quarter turn through two 45 degree arcs, each a cubic Bezier.
void bendTraversal(LocalLayout& l, int a, int b) {
    const glm::vec3 A = inPortPos(a), B = outPortPos(b);
    const glm::vec3 dA = -sideDir(a), dB = sideDir(b);
    // r is the radius of the turn, measured along the entry direction. The right turn from south
    // to east gets kPortDistance - kCarriagewayOffset, the left turn back kPortDistance +
    // kCarriagewayOffset.
    const float r = glm::dot(B - A, dA);
    const glm::vec3 C = A + dB * r;
    // phi runs from 0 at A to 90 degrees at B, around the centre C.
    auto at = [&](float phi) { return C - dB * (r * std::cos(phi)) + dA * (r * std::sin(phi)); };
    auto tangent = [&](float phi) { return glm::normalize(dB * std::sin(phi) + dA * std::cos(phi)); };
    const float half = shared::kPi / 4.0f;
    // The usual handle length for a cubic that follows a circular arc, 4/3 tan(angle / 4) r; for
    // 45 degrees about 0.265 r.
    const float k = 4.0f / 3.0f * std::tan(half / 4.0f) * r;
    const int in = add(l, A);
    const int mid = add(l, at(half));
    const int out = add(l, B);
    curve(l, in, mid, tangent(0.0f) * k, -tangent(half) * k);
    // Both arcs use the same tangent at mid, so the heading does not jump there.
    curve(l, mid, out, tangent(half) * k, -tangent(2.0f * half) * k);
    l.inPort[a] = in;
    l.outPort[b] = out;
    l.chainFrom[a] = {in, mid, out};
}

void junction(LocalLayout& l, int mask) {
    std::array<int, 4> exitWp{-1, -1, -1, -1};
    // Exits are built for all connected sides first, because turnTo links an approach to the exit
    // of another side.
    for (int b = 0; b < 4; ++b) {
        if (!(mask & bit(b))) continue;
        const glm::vec3 d = sideDir(b);
        exitWp[b] = add(l, d * kJunctionExit + rightOf(d) * kCarriagewayOffset);
        const int out = add(l, outPortPos(b));
        link(l, exitWp[b], out);
        l.outPort[b] = out;
    }
    for (int a = 0; a < 4; ++a) {
        if (!(mask & bit(a))) continue;
        const glm::vec3 d = -sideDir(a);
        const glm::vec3 r = rightOf(d) * kCarriagewayOffset;
        const int in = add(l, inPortPos(a));
        const int stop = add(l, sideDir(a) * kJunctionExit + r);
        link(l, in, stop);
        l.inPort[a] = in;
        l.stopLine[a] = stop;
        // Side numbers run around the tile: traffic from side 2 has side 1 on its right and side 3
        // on its left.
        const int straight = opposite(a), right = (a + 3) & 3, left = (a + 1) & 3;
        // Each way out gets its own start waypoint, since a waypoint holds the curve of one link.
        // `along` is its distance from the centre and differs per turn, so the starts do not
        // coincide.
        auto turnTo = [&](int b, float along) {
            const int c = add(l, sideDir(a) * along + r);
            l.waypoints[c].crossing = true;
            const glm::vec3 P0 = l.waypoints[c].pos, P3 = l.waypoints[exitWp[b]].pos;
            if (b == straight) {
                link(l, c, exitWp[b]);
            } else {
                const glm::vec3 dB = sideDir(b);
                // 0.5523 is the usual handle factor for a quarter circle. Scaling each handle by
                // the distance along its own axis also handles legs of unequal length, which give
                // a quarter ellipse.
                const float k1 = 0.5523f * std::fabs(glm::dot(P3 - P0, d));
                const float k2 = 0.5523f * std::fabs(glm::dot(P3 - P0, dB));
                curve(l, c, exitWp[b], d * k1, -dB * k2);
            }
            return c;
        };
        // Refers to the vector itself and so stays valid while turnTo adds waypoints; a reference
        // to one element might not.
        auto& sw = l.waypoints;
        const int cs = (mask & bit(straight)) ? turnTo(straight, 20.0f) : -1;
        const int cr = (mask & bit(right)) ? turnTo(right, 22.0f) : -1;
        const int cl = (mask & bit(left)) ? turnTo(left, 18.0f) : -1;
        if (cs >= 0) {
            sw[stop].next = cs;
            sw[stop].right = cr;
            sw[stop].left = cl;
        } else if (cr >= 0) {
            // No way straight on: the right turn is the road's continuation.
            sw[stop].next = cr;
            sw[stop].left = cl;
        } else {
            sw[stop].next = cl;
        }
    }
}

// A route to the station stops at `end`, and one leaving it begins at `start`, after the turning
// loop. The links still form one chain from in port to out port.
void parkingLot(LocalLayout& l) {
    const LotGeometry& g = lotGeometry();
    const int in = add(l, inPortPos(South));
    const int end = add(l, {kCarriagewayOffset, 0.0f, 40.0f});
    const int turnA = add(l, {kCarriagewayOffset, 0.0f, 75.0f});
    const int turnB = add(l, {-kCarriagewayOffset, 0.0f, 75.0f});
    const int start = add(l, {-kCarriagewayOffset, 0.0f, 0.0f});
    const int leave = add(l, {-kCarriagewayOffset, 0.0f, -50.0f});
    const int out = add(l, outPortPos(South));
    link(l, in, end);
    link(l, end, turnA);
    // Both handles point north, so the U-turn bulges to z = 75 + 0.75 * 12 = 84, just inside the
    // lot volume, which ends at 85.
    curve(l, turnA, turnB, {0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 12.0f});
    link(l, turnB, start);
    link(l, start, leave);
    link(l, leave, out);
    for (int w : {end, turnA, turnB, start}) l.waypoints[w].notSpawner = true;
    l.inPort[South] = in;
    l.outPort[South] = out;
    l.parkingStart = start;
    l.parkingEnd = end;
    (void)g;
}

}  // namespace

int canonicalMask(TileShape shape) {
    switch (shape) {
        case TileShape::Straight: return bit(North) | bit(South);
        case TileShape::Bend: return bit(South) | bit(East);
        case TileShape::TJunction: return bit(East) | bit(South) | bit(West);
        case TileShape::XJunction: return 15;
        case TileShape::DeadEnd: return bit(South);
    }
    return 0;
}

// Two connected sides make a straight if they are opposite, masks 5 and 10, otherwise a bend. Mask
// 0 also falls through to Bend, so callers need a cell with a road.
TileShape shapeOfMask(int mask) {
    const int n = __builtin_popcount(static_cast<unsigned>(mask));
    if (n == 1) return TileShape::DeadEnd;
    if (n == 3) return TileShape::TJunction;
    if (n == 4) return TileShape::XJunction;
    return (mask == 5 || mask == 10) ? TileShape::Straight : TileShape::Bend;
}

// Returns the smallest rotation that fits, so symmetric shapes do not use the full range: a
// straight gives 0 or 90, a four-way junction 0.
int rotationForMask(int mask) {
    const int canon = canonicalMask(shapeOfMask(mask));
    for (int r = 0; r < 360; r += 90)
        if (rotateMask(canon, r) == mask) return r;
    assert(false && "mask has no rotation");
    return 0;
}

// Tunnel, pass and filling station have names for straights alone and ignore the class. A name
// added here must be added to templateFamily as well.
std::string templateName(TileShape shape, RoadClass cls, CellKind kind) {
    if (shape == TileShape::DeadEnd) return "ParkingLot";
    if (shape == TileShape::Straight) {
        if (kind == CellKind::Tunnel) return "Tunnel";
        if (kind == CellKind::Pass) return "MountainPass";
        if (kind == CellKind::Fuel) return "FillingStation";
    }
    const char* prefix = cls == RoadClass::Motorway ? "Motorway" : cls == RoadClass::City ? "City" : "Road";
    switch (shape) {
        case TileShape::Straight: return std::string(prefix) + "Straight";
        case TileShape::Bend: return std::string(prefix) + "Bend";
        case TileShape::TJunction: return std::string(prefix) + "JunctionT";
        default: return std::string(prefix) + "JunctionX";
    }
}

const std::vector<std::string>& templateFamily() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const char* p : {"Road", "Motorway", "City"})
            for (const char* s : {"Straight", "Bend", "JunctionT", "JunctionX"}) out.push_back(std::string(p) + s);
        for (const char* s : {"Tunnel", "MountainPass", "FillingStation", "ParkingLot"}) out.push_back(s);
        return out;
    }();
    return names;
}

// The kind matters for straights alone. A straight or a bend gets 6 waypoints, three each way, a T
// junction 18, a four-way junction 28 and the lot 7.
LocalLayout buildLayout(TileShape shape, CellKind kind) {
    LocalLayout l;
    const int mask = canonicalMask(shape);
    switch (shape) {
        case TileShape::Straight:
            straightTraversal(l, South, kind);
            straightTraversal(l, North, kind);
            break;
        case TileShape::Bend:
            bendTraversal(l, South, East);
            bendTraversal(l, East, South);
            break;
        case TileShape::TJunction:
        case TileShape::XJunction: junction(l, mask); break;
        case TileShape::DeadEnd: parkingLot(l); break;
    }
    return l;
}

// The bay, 32 long around z = 46, covers 30 to 62, so the route end that parkingLot puts at z = 40
// lies within it. The lot, 110 long around z = 30, covers -25 to 85.
const LotGeometry& lotGeometry() {
    static const LotGeometry g{{kCarriagewayOffset, 0.0f, 46.0f}, 7.0f, 32.0f, {0.0f, 0.0f, 30.0f}, 24.0f, 110.0f};
    return g;
}

float roadWidth(RoadClass cls) {
    switch (cls) {
        case RoadClass::Motorway: return 16.0f;
        case RoadClass::Country: return 10.5f;
        default: return 10.0f;
    }
}

std::vector<SignSlot> signSlots(TileShape shape, RoadClass cls, CellKind kind) {
    std::vector<SignSlot> out;
    const float side = roadWidth(cls) * 0.5f + 2.5f;
    auto facing = [&](int a, int lines) {
        const glm::vec3 d = -sideDir(a);
        // The board stands 60 m before the tile's centre on the driver's right. On a country road
        // that is 5.25 + 2.5 = 7.75 m from the centre line.
        const glm::vec3 pos = sideDir(a) * 60.0f + rightOf(d) * side + glm::vec3(0.0f, 2.5f, 0.0f);
        // The board's readable side is its -z one (where the lines sit): turn +z along the traffic,
        // so a driver coming from side a reads it.
        const float yaw = std::atan2(d.x, d.z) * shared::kRadToDeg;
        out.push_back({pos, yaw < 0 ? yaw + 360.0f : yaw, lines, a});
    };
    // Combinations without a branch here, such as junctions, bends, tunnels and city straights,
    // return an empty list, and writeSigns skips those tiles.
    if (shape == TileShape::DeadEnd) {
        out.push_back({{-12.0f, 2.5f, -80.0f}, 0.0f, 1, -1});
    } else if (shape == TileShape::Straight && kind == CellKind::Fuel) {
        facing(South, 1);
        facing(North, 1);
    } else if (shape == TileShape::Straight && kind == CellKind::Plain && cls != RoadClass::City) {
        facing(South, 2);
        facing(North, 2);
    }
    return out;
}

// Expects absolute control points, whereas LocalWaypoint stores offsets: p1 is p0 + handle1 and p2
// is p3 + handle2. Returns size + 1 points.
std::vector<glm::vec3> sampleBezier(int size, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    std::vector<glm::vec3> pts(static_cast<std::size_t>(size) + 1);
    for (int i = 0; i < size; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(size);
        const float u = 1.0f - t;
        pts[static_cast<std::size_t>(i)] = u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
    }
    // The end is copied, not computed, so it matches the next waypoint without rounding error.
    pts[static_cast<std::size_t>(size)] = p3;
    return pts;
}

}  // namespace worldgen
