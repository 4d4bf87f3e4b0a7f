/*
 * Holds the look of eleven cities as a table built on first use, and the functions that model
 * their landmarks. cityStyle looks a city up by name and hands out a reference into that table;
 * the caller later runs the style's landmark pointer to fill a mesh around the origin. Landmarks
 * are stacked from a few helpers (block, pyramid, spire, dome, onion, mound, gableRoof) that
 * append to the mesh they are given. Heights are written out as plain numbers, so changing one
 * part means moving whatever stands on it.
 */
#include "content/world/CityStyle.h"

#include <cmath>

#include "content/mesh/MeshKit.h"
#include "shared/MathConstants.h"

namespace content::world {

namespace kit = content::mesh;

namespace {

using engine::MeshData;
using kit::place;

using shared::kPi;

// Takes channels from 0 to 255 and gives 0 to 1 with full alpha: 200 becomes about 0.784.
glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// `at` is the middle of the base, not of the block: a block at y 15 with height 5 carries the next
// one at y 20.
void block(MeshData& m, glm::vec3 at, glm::vec3 size, glm::vec4 c, float yaw = 0) { kit::box(m, place(at, yaw), size, c); }
// The prism's radius reaches to its corners, so half the diagonal, 0.7071 of the width, is passed.
// The extra 45 degrees turns the sides parallel to a block of the same yaw. A width of 13 gives a
// radius of about 9.19.
void pyramid(MeshData& m, glm::vec3 at, float width, float height, glm::vec4 c, float yaw = 0) {
    kit::prism(m, place(at, yaw + 45.0f), width * 0.7071f, 0.0f, height, 4, c);
}
void spire(MeshData& m, glm::vec3 at, float radius, float height, glm::vec4 c) { kit::prism(m, place(at), radius, 0.0f, height, 8, c); }
void dome(MeshData& m, glm::vec3 at, float r, glm::vec4 c, float squash = 1.0f) {
    constexpr int kBands = 4;
    // Stacks four frustums along a quarter circle. For r = 16 and no squash the first rises from 0
    // to about 6.12 while its radius shrinks from 16 to about 14.78. The last band gets an exact 0
    // on top, since the cosine of a rounded right angle need not be zero. `squash` scales height
    // alone: 1.2 makes a dome of radius 8 rise 9.6 m.
    for (int k = 0; k < kBands; ++k) {
        const float a0 = 0.5f * kPi * k / kBands, a1 = 0.5f * kPi * (k + 1) / kBands;
        const float y0 = std::sin(a0) * r * squash, y1 = std::sin(a1) * r * squash;
        kit::prism(m, place(at + glm::vec3(0, y0, 0)), std::cos(a0) * r, k + 1 == kBands ? 0.0f : std::cos(a1) * r, y1 - y0, 12, c,
                   false);
    }
}
void onion(MeshData& m, glm::vec3 at, float r, glm::vec4 c) {
    // Rows of radius and height, both in units of `r`. The bulb is widest at 0.35 r and ends 1.9 r
    // up with a small radius left, not in a point.
    const float prof[6][2] = {{0.7f, 0.0f}, {1.0f, 0.35f}, {0.95f, 0.7f}, {0.55f, 1.05f}, {0.15f, 1.4f}, {0.05f, 1.9f}};
    // Each band joins a row to the next, so six rows make five bands and the loop stops before the
    // last row.
    for (int k = 0; k + 1 < 6; ++k)
        kit::prism(m, place(at + glm::vec3(0, prof[k][1] * r, 0)), prof[k][0] * r, prof[k + 1][0] * r,
                   (prof[k + 1][1] - prof[k][1]) * r, 10, c, false);
}
// Shared by mound and moundSurface; if the two used different side counts, the computed height
// would no longer match the drawn facets.
constexpr int kMoundSides = 12;
// Two stacked frustums: the lower one takes 70% of the height and narrows to 0.62 r, the upper one
// narrows to 0.42 r. The whole is sunk 0.1 m, so the summit lies at h - 0.1. The fractions are
// repeated in moundSurface and must change together with it.
void mound(MeshData& m, glm::vec3 at, float r, float h, glm::vec4 c) {
    kit::prism(m, place(at + glm::vec3(0, -0.1f, 0)), r, r * 0.62f, h * 0.7f, kMoundSides, c, false);
    kit::prism(m, place(at + glm::vec3(0, h * 0.7f - 0.1f, 0)), r * 0.62f, r * 0.42f, h * 0.3f, kMoundSides, c, true);
}
// Height of a mound's faceted surface at `distance` from its axis in the direction `angle`
// (radians from +z toward +x), so that what stands on it is planted in the ground.
float moundSurface(float r, float h, float distance, float angle) {
    const float sector = 2.0f * kPi / kMoundSides;
    // Finds the middle direction of the facet that `angle` falls in. With 12 sides a sector is 30
    // degrees, so 0.7 rad (about 40.1 degrees) lies in the second sector, whose middle is 45. At a
    // facet's middle the face is closer to the axis than at its corners, which the next step makes
    // up for.
    const float mid = (std::floor(angle / sector) + 0.5f) * sector;
    // The same point on the circle through the corners: what the prism's radius measures.
    const float d = distance * std::cos(angle - mid) / std::cos(sector * 0.5f);
    if (d >= r) return 0.0f;
    if (d >= r * 0.62f) return -0.1f + (r - d) / (r * 0.38f) * h * 0.7f;
    // For r = 38, h = 36 and distance 22 at angle 0, d stays 22, between 15.96 and 23.56. The
    // height is 25.1 + 1.56 / 7.6 * 10.8, about 27.3.
    if (d >= r * 0.42f) return h * 0.7f - 0.1f + (r * 0.62f - d) / (r * 0.2f) * h * 0.3f;
    return h - 0.1f;
}
void gableRoof(MeshData& m, glm::vec3 at, float w, float d, float h, glm::vec4 c, float yaw = 0) {
    // Triangular prism along z.
    const glm::mat4 t = place(at, yaw);
    MeshData r;
    const float x = w * 0.5f, z = d * 0.5f;
    const glm::vec3 p[6] = {{-x, 0, -z}, {x, 0, -z}, {0, h, -z}, {-x, 0, z}, {x, 0, z}, {0, h, z}};
    // Two end triangles and two slopes of two triangles each, with the bottom left open. Unlike
    // the roofs of ordinary houses, this one adds no overhang, so callers widen `w` themselves
    // when they want eaves.
    const std::uint32_t idx[] = {0, 2, 1, 3, 4, 5, 0, 3, 5, 0, 5, 2, 1, 2, 5, 1, 5, 4};
    for (int i = 0; i < 18; i += 3) {
        const glm::vec3 a = glm::vec3(t * glm::vec4(p[idx[i]], 1)), b = glm::vec3(t * glm::vec4(p[idx[i + 1]], 1)),
                        cc = glm::vec3(t * glm::vec4(p[idx[i + 2]], 1));
        // The normal comes from the transformed corners, so it already includes the yaw. Giving
        // each triangle its own three vertices keeps the edges sharp.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, cc - a));
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const glm::vec3& q : {a, b, cc}) {
            m.positions.push_back(q);
            m.normals.push_back(n);
            m.uvs.push_back({0.04f, 0.04f});
            m.colours.push_back(c);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
}

// --- landmarks, each about 70 x 70 m of ground around the origin ------------------------------

void tvTower(MeshData& m, MeshData&) {  // BERLIN
    const glm::vec4 concrete = rgb(200, 200, 196), steel = rgb(170, 176, 186), red = rgb(200, 40, 30);
    // The shaft is two tapering pieces, 0 to 30 and 30 to 200, both 4 m in radius where they meet.
    kit::prism(m, place({0, 0, 0}), 9.0f, 4.0f, 30.0f, 8, concrete, false);
    kit::prism(m, place({0, 30, 0}), 4.0f, 2.6f, 170.0f, 8, concrete, false);
    dome(m, {0, 200, 0}, 16.0f, steel, 1.0f);
    // The lower half of the ball: a cone widening from the shaft's 2.6 to the dome's 16 and ending
    // at y 200, where the dome begins.
    kit::prism(m, place({0, 184.5f, 0}), 2.6f, 16.0f, 15.5f, 12, steel, false);
    // Starts at 212, inside the dome whose top is at 216, so the joint is hidden. The thin mast
    // above ends at 266.
    kit::prism(m, place({0, 212, 0}), 2.2f, 1.6f, 14.0f, 8, concrete, false);
    kit::prism(m, place({0, 226, 0}), 0.8f, 0.3f, 40.0f, 6, red);
    // The gate beside it: six columns under an attic.
    for (int k = 0; k < 6; ++k) kit::prism(m, place({-27.5f + 11.0f * k, 0, 30}), 1.2f, 1.1f, 15.0f, 8, rgb(222, 210, 180), false);
    block(m, {0, 15, 30}, {64, 5, 10}, rgb(222, 210, 180));
    block(m, {0, 20, 30}, {14, 3.5f, 5}, rgb(60, 90, 70));
}

void latticeTower(MeshData& m, MeshData&) {  // PARIS
    const glm::vec4 iron = rgb(120, 96, 70), iron2 = rgb(104, 82, 60);
    for (int leg = 0; leg < 4; ++leg) {
        const float yaw = 45.0f + 90.0f * leg;
        for (int k = 0; k < 12; ++k) {  // each leg leans in as it rises
            const float y0 = k * 5.0f, t0 = y0 / 60.0f;
            // The leg's distance from the axis goes linearly from 26 at the ground towards 7 at 60
            // m. At k = 6, y0 is 30, t0 is 0.5 and r is 16.5, with a block 2.5 m thick.
            const float r = 26.0f * (1.0f - t0) + 7.0f * t0;
            const glm::vec3 at(std::sin(glm::radians(yaw)) * r, y0, std::cos(glm::radians(yaw)) * r);
            // Blocks are 5.2 m high but set 5 m apart, so neighbours overlap by 0.2 m and no gap
            // shows where the leg steps inwards.
            block(m, at, {3.2f - 1.4f * t0, 5.2f, 3.2f - 1.4f * t0}, k % 2 ? iron : iron2, yaw);
        }
    }
    // The legs end at 60.2 m, inside this platform, which spans 58 to 61 and hides their tops. The
    // next stage stands on 61.
    block(m, {0, 58, 0}, {24, 3, 24}, iron2);
    kit::prism(m, place({0, 61, 0}), 8.5f, 3.0f, 60.0f, 4, iron, false);
    block(m, {0, 120, 0}, {8, 2.5f, 8}, iron2);
    kit::prism(m, place({0, 122.5f, 0}), 3.0f, 1.0f, 38.0f, 4, iron, false);
    spire(m, {0, 160.5f, 0}, 1.0f, 14.0f, iron2);
    // Arches between the legs.
    for (int side = 0; side < 4; ++side)
        block(m, {std::sin(side * kPi / 2) * 16.0f, 18, std::cos(side * kPi / 2) * 16.0f}, {side % 2 ? 2.0f : 30.0f, 2.0f, side % 2 ? 30.0f : 2.0f}, iron);
}

void cathedralMilan(MeshData& m, MeshData&) {  // MILAN
    const glm::vec4 marble = rgb(236, 230, 220), marble2 = rgb(222, 214, 204), gold = rgb(220, 180, 60);
    block(m, {0, 0, 0}, {28, 26, 66}, marble);
    gableRoof(m, {0, 26, 0}, 28, 66, 9, marble2);
    block(m, {0, 0, -4}, {56, 22, 14}, marble);  // transept
    for (float z = -30; z <= 30; z += 6)
        for (float x : {-14.5f, 14.5f}) spire(m, {x, 26, z}, 0.9f, 12.0f, marble2);
    // These stand at z -33.5, the same line as the front wall added next.
    for (float x = -12; x <= 12; x += 4) spire(m, {x, 26, -33.5f}, 0.8f, 14.0f, marble2);  // front
    block(m, {0, 0, -33.5f}, {30, 30, 1.5f}, marble2);
    // Starts at 35, the ridge height of the nave roof (26 + 9), and carries the spire at 55. That
    // spire reaches 87, so the gold tip at 86 begins just inside it.
    kit::prism(m, place({0, 35, -4}), 5.0f, 3.5f, 20.0f, 8, marble, false);
    spire(m, {0, 55, -4}, 3.5f, 32.0f, marble2);
    spire(m, {0, 86, -4}, 0.7f, 6.0f, gold);
}

void veniceCampanile(MeshData& m, MeshData& water) {  // VENICE
    const glm::vec4 brick = rgb(168, 76, 56), stone = rgb(232, 222, 200), green = rgb(96, 150, 120);
    block(m, {-18, 0, -18}, {12, 50, 12}, brick);
    block(m, {-18, 50, -18}, {13, 10, 13}, stone);
    // Stands on 50 m of brick plus 10 m of stone, with the same 13 m width as the stone block.
    pyramid(m, {-18, 60, -18}, 13, 18, green);
    // The basilica: domes over a cross.
    block(m, {12, 0, 10}, {40, 18, 24}, stone);
    block(m, {12, 0, 10}, {22, 18, 44}, stone);
    // Five domes sit on the 18 m high cross, one in the middle and one on each arm. The exact
    // float comparison below holds because both sides are built from the same literals.
    for (glm::vec3 p : {glm::vec3(12, 18, 10), glm::vec3(12, 18, -6), glm::vec3(12, 18, 26), glm::vec3(-2, 18, 10), glm::vec3(26, 18, 10)})
        dome(m, p, p == glm::vec3(12, 18, 10) ? 8.0f : 6.0f, green, 1.2f);
    // Goes into the separate water mesh, which few landmarks use. It lies 5 cm above y 0.
    kit::flatQuad(water, place({-26, 0.05f, 28}), {20, 20}, glm::vec4(1), true);
}

void stephansdom(MeshData& m, MeshData&) {  // VIENNA
    const glm::vec4 stone = rgb(190, 178, 150), dark = rgb(150, 140, 118), roofA = rgb(40, 110, 90), roofB = rgb(220, 190, 80);
    block(m, {0, 0, 0}, {30, 24, 70}, stone);
    // One metre wider than the 30 m nave, so the eaves stand out half a metre on both sides.
    gableRoof(m, {0, 24, 0}, 31, 70, 26, roofA);
    gableRoof(m, {0, 24.2f, 0}, 24, 60, 20, roofB);  // the patterned roof shows as two colours
    block(m, {20, 0, 10}, {12, 60, 12}, dark);
    kit::prism(m, place({20, 60, 10}), 6.0f, 3.0f, 20.0f, 8, dark, false);
    // The tower stacks 60 m of block, 20 m of tapering prism and this 55 m spire, with its tip at
    // 135.
    spire(m, {20, 80, 10}, 3.0f, 55.0f, dark);
    for (float x : {-8.0f, 8.0f}) {
        block(m, {x, 0, -35}, {7, 40, 7}, stone);
        pyramid(m, {x, 40, -35}, 7, 10, dark);
    }
}

void pragueCastle(MeshData& m, MeshData&) {  // PRAGUE
    const glm::vec4 hill = rgb(88, 116, 64), wall = rgb(226, 220, 204), roof = rgb(120, 130, 110), dark = rgb(92, 94, 96);
    // With height 22 the summit lies at 21.9. The buildings start at 21.5, so their feet are 0.4 m
    // below it and no crack opens where they rest on it.
    mound(m, {0, 0, 0}, 36.0f, 22.0f, hill);
    block(m, {0, 21.5f, 10}, {52, 14, 12}, wall);
    gableRoof(m, {0, 35.5f, 10}, 52, 12, 5, rgb(176, 72, 50), 90.0f);
    block(m, {0, 21.5f, -8}, {14, 26, 34}, rgb(170, 160, 140));
    gableRoof(m, {0, 47.5f, -8}, 14, 34, 10, dark);
    for (float x : {-5.0f, 5.0f}) {
        block(m, {x, 21.5f, -25}, {6, 40, 6}, rgb(160, 150, 130));
        spire(m, {x, 61.5f, -25}, 3.6f, 18.0f, roof);
    }
    block(m, {16, 21.5f, -14}, {8, 52, 8}, rgb(160, 150, 130));
    // The tower's top is 21.5 + 52 = 73.5; a change to either number has to be carried over here.
    onion(m, {16, 73.5f, -14}, 4.5f, roof);
}

void frauenkirche(MeshData& m, MeshData&) {  // MUNICH
    const glm::vec4 brick = rgb(150, 82, 60), roof = rgb(120, 66, 50), copper = rgb(92, 150, 120);
    block(m, {0, 0, 12}, {30, 30, 46}, brick);
    gableRoof(m, {0, 30, 12}, 30, 46, 22, roof);
    for (float x : {-8.0f, 8.0f}) {
        block(m, {x, 0, -16}, {11, 72, 11}, brick);
        kit::prism(m, place({x, 72, -16}), 6.5f, 5.5f, 8.0f, 8, brick, false);
        onion(m, {x, 80, -16}, 6.0f, copper);
        // The onion of radius 6 starts at 80 and ends at 91.4, so the tip at 91 begins inside it.
        spire(m, {x, 91, -16}, 0.5f, 5.0f, rgb(200, 170, 60));
    }
}

void nurembergCastle(MeshData& m, MeshData&) {  // NUREMBERG
    const glm::vec4 sand = rgb(176, 120, 90), sand2 = rgb(150, 100, 76), roof = rgb(150, 60, 40), hill = rgb(96, 112, 70);
    mound(m, {0, 0, 0}, 34.0f, 14.0f, hill);
    // Walls round the top with round towers.
    for (int k = 0; k < 8; ++k) {
        // Takes two neighbouring corners of an octagon of radius 18. The last pair ends where the
        // first began, which closes the ring.
        const float a = 2.0f * kPi * k / 8, a1 = 2.0f * kPi * (k + 1) / 8;
        const glm::vec3 p(std::sin(a) * 18, 13.5f, std::cos(a) * 18), q(std::sin(a1) * 18, 13.5f, std::cos(a1) * 18);
        // The block's long side is its local x, while atan2(x, z) gives the heading of local z,
        // hence the 90 degrees taken off. For k = 0 the heading is 112.5, so the yaw is 22.5 and
        // the wall about 13.8 m long.
        block(m, (p + q) * 0.5f, {glm::length(q - p), 7.0f, 1.5f}, sand2, glm::degrees(std::atan2(q.x - p.x, q.z - p.z)) - 90.0f);
        // A tower goes on the first corner of the pair alone, so each corner gets one; it also
        // covers the joint of the two walls that meet there.
        kit::prism(m, place(p), 3.0f, 3.0f, 11.0f, 10, sand, false);
        kit::prism(m, place(p + glm::vec3(0, 11, 0)), 3.4f, 0.0f, 6.0f, 10, roof);
    }
    block(m, {-4, 13.5f, 4}, {16, 16, 10}, sand);
    gableRoof(m, {-4, 29.5f, 4}, 16, 10, 9, roof, 90.0f);
    kit::prism(m, place({8, 13.5f, -6}), 5.0f, 5.0f, 30.0f, 12, sand2, false);
    kit::prism(m, place({8, 43.5f, -6}), 5.6f, 0.0f, 9.0f, 12, roof);
}

void salzburgFortress(MeshData& m, MeshData&) {  // SALZBURGH
    const glm::vec4 white = rgb(236, 234, 226), rock = rgb(130, 126, 112), roof = rgb(130, 70, 56), green = rgb(90, 130, 100);
    // The summit is at 33.9 and the fortress starts at 33.5. The mound's foot reaches 36 m out, so
    // the cathedral at z 32 stands partly inside the slope.
    mound(m, {0, 0, 0}, 36.0f, 34.0f, rock);
    block(m, {0, 33.5f, 0}, {40, 12, 22}, white);
    block(m, {-16, 33.5f, -6}, {10, 24, 10}, white);
    pyramid(m, {-16, 57.5f, -6}, 10, 8, roof);
    block(m, {12, 33.5f, 8}, {14, 18, 10}, white);
    gableRoof(m, {12, 51.5f, 8}, 14, 10, 5, roof);
    gableRoof(m, {0, 45.5f, 0}, 40, 22, 6, roof, 90.0f);
    // The cathedral's twin towers and dome below the fortress.
    block(m, {0, 0, 32}, {18, 22, 8}, white);
    for (float x : {-7.0f, 7.0f}) {
        block(m, {x, 22, 32}, {6, 14, 6}, white);
        onion(m, {x, 36, 32}, 3.2f, green);
    }
}

void grazClockTower(MeshData& m, MeshData&) {  // GRAZ
    const glm::vec4 hill = rgb(80, 110, 62), white = rgb(232, 226, 210), roof = rgb(96, 86, 80), dial = rgb(250, 250, 240),
                    hand = rgb(20, 20, 20);
    mound(m, {0, 0, 0}, 38.0f, 36.0f, hill);
    block(m, {0, 35.5f, 0}, {9, 20, 9}, white);
    block(m, {0, 55.5f, 0}, {12, 6, 12}, rgb(120, 92, 60));  // wooden gallery
    pyramid(m, {0, 61.5f, 0}, 12.5f, 10.0f, roof);
    for (int s = 0; s < 4; ++s) {
        const float yaw = 90.0f * s;
        const glm::vec3 out(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw)));
        // The tower's face is 4.5 m from its axis. The dial spans 4.45 to 4.65 and the hand 4.65
        // to 4.75, so the dial is sunk into the wall and the hand lies in front of it.
        kit::box(m, place(glm::vec3(0, 46.5f, 0) + out * 4.55f, yaw), {5.4f, 5.4f, 0.2f}, dial);
        kit::box(m, place(glm::vec3(0, 49.0f, 0) + out * 4.7f, yaw), {0.35f, 2.2f, 0.1f}, hand);
    }
    // Trees on the slopes of the hill, planted on its face.
    for (int k = 0; k < 9; ++k) {
        // Steps of 0.7 rad spread nine trees over most of a turn, while the distance cycles
        // through 22, 25, 28 and 31 m.
        const float a = k * 0.7f, d = 22.0f + 3.0f * static_cast<float>(k % 4);
        // The radius and height passed to moundSurface must equal those given to mound above, or
        // the trees would float or sink.
        kit::tree(m, {std::sin(a) * d, moundSurface(38.0f, 36.0f, d, a), std::cos(a) * d}, 8.0f + static_cast<float>(k % 3), 1, 40u + k);
    }
}

void grossmuenster(MeshData& m, MeshData& water) {  // ZURICH
    const glm::vec4 stone = rgb(214, 204, 180), roof = rgb(70, 74, 80), wood = rgb(120, 96, 70);
    block(m, {0, 0, 6}, {22, 20, 40}, stone);
    gableRoof(m, {0, 20, 6}, 22, 40, 10, roof);
    for (float x : {-6.0f, 6.0f}) {
        block(m, {x, 0, -18}, {9, 50, 9}, stone);
        kit::prism(m, place({x, 50, -18}), 4.6f, 4.6f, 4.0f, 8, wood, false);
        // The towers reach 50 + 4 = 54. A squash of 1.6 stretches the 4.6 m radius to a cap about
        // 7.4 m high.
        dome(m, {x, 54, -18}, 4.6f, wood, 1.6f);
    }
    kit::flatQuad(water, place({0, 0.05f, 30}), {60, 8}, glm::vec4(1), true);  // the river by the minster
}

// Sets what the cities all state; the other fields keep the struct's defaults until the table
// overrides them. Both colour lists need at least one entry, because building() picks from them
// with a modulo by their size.
CityStyle make(float plot, float minS, float maxS, RoofKind roof, std::vector<glm::vec4> walls, std::vector<glm::vec4> roofs,
               void (*landmark)(MeshData&, MeshData&)) {
    CityStyle s;
    s.plot = plot;
    s.minStoreys = minS;
    s.maxStoreys = maxS;
    s.roof = roof;
    s.walls = std::move(walls);
    s.roofs = std::move(roofs);
    s.landmark = landmark;
    return s;
}

}  // namespace

// The table is filled once, on the first call, and not changed afterwards, so the returned
// reference stays valid until the program's statics are destroyed.
const CityStyle& cityStyle(const std::string& name) {
    static const std::vector<std::pair<std::string, CityStyle>> styles = [] {
        std::vector<std::pair<std::string, CityStyle>> out;
        CityStyle berlin = make(30, 5, 7, RoofKind::Flat, {rgb(200, 196, 186), rgb(180, 170, 150), rgb(160, 160, 165), rgb(214, 206, 190)},
                                {rgb(90, 90, 92)}, tvTower);
        berlin.downtownBoost = 4;
        // storeysFor doubles this at the exact centre and lets it fall to zero 450 m out, so the
        // tower threshold starts at 0.24 here.
        berlin.towerChance = 0.12f;
        berlin.towerTint = rgb(150, 170, 190);
        berlin.parkChance = 0.08f;
        out.emplace_back("BERLIN", berlin);
        CityStyle paris = make(26, 6, 7, RoofKind::Mansard, {rgb(232, 220, 190), rgb(224, 212, 182), rgb(238, 230, 206)},
                               {rgb(96, 104, 118), rgb(86, 94, 110)}, latticeTower);
        paris.parkChance = 0.04f;
        out.emplace_back("PARIS", paris);
        CityStyle milan = make(28, 5, 8, RoofKind::Flat, {rgb(214, 170, 120), rgb(200, 140, 100), rgb(226, 200, 160), rgb(190, 110, 80)},
                               {rgb(170, 90, 60)}, cathedralMilan);
        milan.downtownBoost = 3;
        milan.towerChance = 0.15f;
        milan.towerTint = rgb(120, 150, 180);
        out.emplace_back("MILAN", milan);
        CityStyle venice = make(18, 3, 4, RoofKind::Gable,
                                {rgb(230, 150, 110), rgb(240, 200, 130), rgb(200, 110, 90), rgb(236, 220, 190), rgb(210, 170, 150)},
                                {rgb(180, 80, 50), rgb(170, 96, 64)}, veniceCampanile);
        // Tested per back lot, before parks and houses; the rows along the kerbs do not use it.
        venice.canalChance = 0.22f;
        venice.parkChance = 0.0f;
        out.emplace_back("VENICE", venice);
        CityStyle vienna = make(28, 5, 6, RoofKind::Gable, {rgb(238, 222, 170), rgb(230, 226, 210), rgb(220, 200, 160)},
                                {rgb(110, 110, 110), rgb(90, 130, 110)}, stephansdom);
        vienna.parkChance = 0.1f;
        out.emplace_back("VIENNA", vienna);
        CityStyle prague = make(20, 3, 5, RoofKind::Gable, {rgb(236, 222, 190), rgb(230, 200, 150), rgb(210, 220, 200), rgb(240, 236, 224)},
                                {rgb(190, 70, 44), rgb(176, 80, 50), rgb(200, 90, 56)}, pragueCastle);
        out.emplace_back("PRAGUE", prague);
        CityStyle munich = make(26, 4, 6, RoofKind::Gable, {rgb(240, 236, 226), rgb(230, 214, 180), rgb(214, 220, 214)},
                                {rgb(170, 84, 60), rgb(150, 76, 56)}, frauenkirche);
        munich.parkChance = 0.14f;
        out.emplace_back("MUNICH", munich);
        CityStyle nuremberg = make(18, 3, 4, RoofKind::Gable, {rgb(190, 130, 100), rgb(236, 228, 210), rgb(170, 120, 90)},
                                   {rgb(160, 66, 44), rgb(140, 60, 40)}, nurembergCastle);
        out.emplace_back("NUREMBERG", nuremberg);
        CityStyle salzburg = make(20, 3, 5, RoofKind::Gable, {rgb(240, 232, 210), rgb(236, 210, 170), rgb(226, 226, 226)},
                                  {rgb(120, 120, 124), rgb(150, 80, 60)}, salzburgFortress);
        salzburg.parkChance = 0.08f;
        out.emplace_back("SALZBURGH", salzburg);
        CityStyle graz = make(20, 3, 5, RoofKind::Gable, {rgb(240, 220, 180), rgb(226, 190, 150), rgb(236, 236, 226)},
                              {rgb(196, 80, 50), rgb(180, 90, 60)}, grazClockTower);
        out.emplace_back("GRAZ", graz);
        CityStyle zurich = make(26, 4, 6, RoofKind::Flat, {rgb(226, 226, 222), rgb(200, 206, 210), rgb(236, 230, 214)},
                                {rgb(100, 100, 104)}, grossmuenster);
        // Makes cityGeometry's lake corner count: houses there are refused and free back lots
        // become water.
        zurich.lake = true;
        zurich.towerChance = 0.06f;
        zurich.parkChance = 0.1f;
        out.emplace_back("ZURICH", zurich);
        return out;
    }();
    for (const auto& [n, s] : styles)
        if (n == name) return s;
    // An unknown name gets the first entry, so whichever city is added first is also the fallback.
    return styles.front().second;
}

}  // namespace content::world
