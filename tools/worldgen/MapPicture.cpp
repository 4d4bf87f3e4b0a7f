/*
 * Paints the whole map onto one canvas and saves it as a PNG. World positions go through toPixel
 * and the hand-placed longitude and latitude points go through geo first, so generated roads and
 * hand-drawn coasts share one frame. Layers are painted back to front: water, mountains, borders,
 * city blocks, roads, fuel and parking marks, station names, legend. A later layer covers an
 * earlier one, so the order of the calls in writeMapPicture decides what stays visible.
 */
#include "MapPicture.h"

#include <cmath>

#include "Canvas.h"
#include "shared/MathConstants.h"

namespace worldgen {

namespace {

// In degrees, longitude first, which is the order project() is given them and the reverse of the
// usual spoken order.
struct LL {
    float lon, lat;
};

constexpr float kPx = static_cast<float>(kMapPixelsPerCell);
constexpr int kWidth = kGridI * kMapPixelsPerCell;
constexpr int kHeight = kGridJ * kMapPixelsPerCell;

// The frame starts half a cell outside the origin, so a point at kOriginX, kOriginZ lands 10
// pixels from the left edge and 10 above the bottom one. The y axis is flipped because z grows
// northwards while picture rows grow downwards.
glm::vec2 toPixel(glm::vec3 p) {
    const float x = (p.x - (kOriginX - kCellSize * 0.5f)) / kCellSize * kPx;
    const float y = static_cast<float>(kHeight) - (p.z - (kOriginZ - kCellSize * 0.5f)) / kCellSize * kPx;
    return {x, y};
}
glm::vec2 geo(LL g) { return toPixel(project(g.lon, g.lat)); }

std::vector<glm::vec2> geoLine(std::initializer_list<LL> pts) {
    std::vector<glm::vec2> out;
    for (LL p : pts) out.push_back(geo(p));
    return out;
}

// Walks the line by distance and carries the dash pattern over its corners through phase. With 7
// on and 5 off, a 10 pixel segment gets a 7 pixel dash and 3 pixels of gap, and the next segment
// starts with the remaining 2 pixels of gap. A segment of zero length skips the inner loop, so
// nothing is divided by it.
void dashed(Canvas& c, const std::vector<glm::vec2>& pts, float width, Rgba colour, float on, float off) {
    float phase = 0.0f;
    for (std::size_t k = 1; k < pts.size(); ++k) {
        const glm::vec2 a = pts[k - 1], b = pts[k];
        const float len = glm::length(b - a);
        float t = 0.0f;
        while (t < len) {
            const float period = on + off;
            const float inPeriod = std::fmod(phase + t, period);
            // The step ends at the dash or gap boundary or at the end of the segment, whichever
            // comes first, so one call to line never spans a gap.
            const float step = inPeriod < on ? std::min(on - inPeriod, len - t) : std::min(period - inPeriod, len - t);
            if (inPeriod < on) c.line(a + (b - a) * (t / len), a + (b - a) * ((t + step) / len), width, colour);
            // Rounding can leave a step of zero at a boundary, which would keep t in place and
            // loop forever; the minimum forces progress.
            t += std::max(step, 0.01f);
        }
        phase += len;
    }
}

// Stamps the text in the halo colour at the 21 offsets of a 5 x 5 block without its corners, which
// gives a rounded rim about 2 pixels wide, then draws the real text on top.
void haloText(Canvas& c, float x, float y, const std::string& s, float px, Rgba colour, Rgba halo) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx * dx + dy * dy <= 5) c.text(x + static_cast<float>(dx), y + static_cast<float>(dy), s, px, halo);
    c.text(x, y, s, px, colour);
}

void drawWater(Canvas& c) {
    const Rgba sea{166, 201, 232, 255};
    // The Adriatic south-east of Venice and the Gulf of Trieste.
    c.fillPolygon(geoLine({{12.15f, 44.0f}, {12.3f, 44.8f}, {12.25f, 45.2f}, {12.45f, 45.45f}, {12.9f, 45.62f},
                           {13.4f, 45.72f}, {13.75f, 45.65f}, {13.6f, 45.45f}, {13.55f, 45.1f}, {13.9f, 44.85f},
                           {14.3f, 45.2f}, {14.6f, 44.9f}, {15.2f, 44.0f}}),
                  sea);
    // The Venetian lagoon.
    c.fillPolygon(geoLine({{12.2f, 45.25f}, {12.45f, 45.3f}, {12.6f, 45.55f}, {12.35f, 45.6f}, {12.2f, 45.45f}}), sea);
    // Builds an ellipse of 24 points, turns it and moves it to the centre. The radii are pixels
    // and the turn is in radians, clockwise on the picture for positive values because y runs
    // down. Only the centre follows the map scale, so a change of kMapPixelsPerCell needs new
    // radii here.
    auto lake = [&](LL centre, float rx, float ry, float turn) {
        std::vector<glm::vec2> pts;
        const glm::vec2 m = geo(centre);
        for (int k = 0; k < 24; ++k) {
            const float a = static_cast<float>(k) / 24.0f * (2.0f * shared::kPi);
            const glm::vec2 p{rx * std::cos(a), ry * std::sin(a)};
            pts.push_back(m + glm::vec2(p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn)));
        }
        c.fillPolygon(pts, sea);
    };
    lake({9.35f, 47.6f}, 22, 7, -0.45f);   // Lake Constance
    lake({6.55f, 46.42f}, 24, 6, 0.25f);   // Lake Geneva
    lake({10.68f, 45.62f}, 5, 14, 0.1f);   // Lake Garda
    lake({8.65f, 45.95f}, 4, 15, 0.15f);   // Lake Maggiore
    lake({9.25f, 45.95f}, 4, 12, -0.3f);   // Lake Como
    lake({8.55f, 47.25f}, 3, 9, 0.8f);     // Lake Zurich
    lake({13.6f, 47.85f}, 3, 6, 0.0f);     // the Salzkammergut lakes
}

void drawBorders(Canvas& c) {
    const Rgba border{150, 110, 160, 200};
    // Lines that meet repeat the same end point, for example 7.6, 47.6 ends the first and starts
    // the next two. Move such a point in each line that has it, or a gap opens where the borders
    // join.
    const std::vector<std::vector<LL>> lines = {
        {{2.6f, 51.1f}, {3.6f, 50.4f}, {4.8f, 50.1f}, {5.9f, 49.5f}, {6.4f, 49.45f}, {7.0f, 49.15f}, {8.2f, 48.98f},
         {7.8f, 48.5f}, {7.6f, 47.6f}},
        {{7.6f, 47.6f}, {6.9f, 47.45f}, {6.1f, 46.6f}, {6.8f, 46.1f}, {7.0f, 45.9f}, {6.65f, 45.1f}, {7.0f, 44.2f}},
        {{7.6f, 47.6f}, {8.6f, 47.7f}, {9.55f, 47.55f}},
        {{9.55f, 47.55f}, {10.2f, 47.3f}, {11.0f, 47.4f}, {12.2f, 47.65f}, {13.0f, 47.5f}, {12.9f, 47.95f}, {13.4f, 48.55f},
         {13.8f, 48.75f}},
        {{13.8f, 48.75f}, {12.7f, 49.4f}, {12.1f, 50.25f}, {12.9f, 50.45f}, {14.3f, 50.9f}, {14.8f, 50.85f}},
        {{14.8f, 50.85f}, {15.0f, 51.2f}, {14.6f, 52.4f}, {14.2f, 53.1f}},
        {{13.8f, 48.75f}, {14.7f, 48.6f}, {15.0f, 49.0f}, {16.1f, 48.75f}, {16.9f, 48.6f}},
        {{14.8f, 50.85f}, {16.3f, 50.6f}, {16.5f, 50.2f}, {17.3f, 50.3f}},
        {{16.9f, 48.6f}, {17.1f, 48.0f}, {16.6f, 47.6f}, {16.1f, 46.85f}},
        {{16.1f, 46.85f}, {15.0f, 46.65f}, {13.7f, 46.52f}},
        {{13.7f, 46.52f}, {12.4f, 46.7f}, {11.0f, 46.8f}, {10.45f, 46.9f}},
        {{10.45f, 46.9f}, {9.5f, 47.05f}, {9.55f, 47.55f}},
        {{10.45f, 46.9f}, {10.1f, 46.25f}, {9.0f, 45.85f}, {8.4f, 46.45f}, {7.0f, 45.9f}},
        {{13.7f, 46.52f}, {13.6f, 45.9f}, {13.75f, 45.65f}},
    };
    for (const auto& l : lines) {
        std::vector<glm::vec2> pts;
        for (LL p : l) pts.push_back(geo(p));
        dashed(c, pts, 2.0f, border, 7.0f, 5.0f);
    }
    const Rgba name{150, 120, 150, 150};
    const struct {
        const char* text;
        LL at;
    } countries[] = {{"FRANCE", {3.6f, 47.6f}},       {"GERMANY", {9.6f, 50.9f}},     {"CZECHIA", {15.3f, 49.3f}},
                     {"AUSTRIA", {12.9f, 47.2f}},    {"SWITZERLAND", {6.9f, 46.95f}}, {"ITALY", {9.6f, 44.8f}},
                     {"SLOVENIA", {15.0f, 45.85f}},   {"POLAND", {16.2f, 51.7f}}};
    for (const auto& k : countries) {
        const glm::vec2 p = geo(k.at);
        // Half the text width is taken off so that the name is centred on its point.
        c.text(p.x - c.textWidth(k.text, 26.0f) * 0.5f, p.y, k.text, 26.0f, name);
    }
}

// Tints the mountain cells first and then sets a triangle on them for each placed mountain, in
// list order, so a later peak covers an earlier one where they overlap.
void drawAlps(Canvas& c, const WorldLayout& world, const Places& places) {
    for (int j = 0; j < kGridJ; ++j)
        for (int i = 0; i < kGridI; ++i)
            if (world.at(i, j).mountain) {
                const glm::vec2 p = toPixel(cellCentre(i, j));
                c.fillRect(p.x - kPx * 0.5f, p.y - kPx * 0.5f, p.x + kPx * 0.5f, p.y + kPx * 0.5f, {214, 196, 168, 255});
            }
    for (const MountainPlace& m : places.mountains) {
        const glm::vec2 p = toPixel(m.position);
        // Half the mountain's width on the picture: a scale.x of one cell gives 10 pixels.
        const float half = m.scale.x / kCellSize * kPx * 0.5f;
        // The height is relative to the half width: a scale.y of 300 gives a peak as tall as half
        // its base, and from 480 upwards the factor stays at 1.6 so that high, wide mountains
        // don't become spikes.
        const float tall = std::min(1.6f, m.scale.y / 300.0f) * half;
        const Rgba rock = m.name == "Hill" ? Rgba{150, 170, 120, 255} : Rgba{150, 125, 100, 255};
        c.fillPolygon({{p.x - half, p.y + half * 0.5f}, {p.x, p.y - tall}, {p.x + half, p.y + half * 0.5f}}, rock);
        if (m.name != "Hill" && m.scale.y > 380.0f) {
            // The snow cap is the rock triangle shrunk to 38 percent about its tip. Its width and
            // its drop use the same factor, so its lower corners lie exactly on the sides of the
            // rock.
            const float s = 0.38f;
            c.fillPolygon({{p.x - half * s, p.y - tall + (tall + half * 0.5f) * s},
                           {p.x, p.y - tall},
                           {p.x + half * s, p.y - tall + (tall + half * 0.5f) * s}},
                          {250, 250, 252, 255});
        }
    }
}

// Draws the links of each waypoint to its next, left and right waypoints, taking shape and class
// from the tile that owns the waypoint. A link that crosses into the neighbouring cell is
// therefore drawn in the style of the tile it leaves.
void drawRoads(Canvas& c, const BuiltNetwork& net) {
    struct Style {
        float width;
        Rgba fill, casing;
    };
    auto style = [](RoadClass cls) -> Style {
        switch (cls) {
            case RoadClass::Motorway: return {4.5f, {226, 82, 48, 255}, {120, 40, 20, 255}};
            case RoadClass::Country: return {3.2f, {246, 206, 70, 255}, {130, 100, 30, 255}};
            default: return {2.4f, {255, 255, 255, 255}, {110, 110, 110, 255}};
        }
    };
    // All casings go down before any fill. In a single pass the dark edge of a later link would
    // cut across the fill of an earlier one wherever roads meet.
    for (int pass = 0; pass < 2; ++pass)
        for (const TileInstance& t : net.tiles) {
            const Style s = style(t.cls);
            // Tunnels keep the width of their class but take greys instead of its colours.
            const bool tunnel = t.kind == CellKind::Tunnel;
            for (int g : t.global) {
                const auto& w = net.waypoints[static_cast<std::size_t>(g)];
                for (int link : {w.next, w.left, w.right}) {
                    if (link < 0) continue;
                    std::vector<glm::vec2> pts;
                    // The stored curve belongs to the link to next; the side links have no curve
                    // points and are drawn as straight chords.
                    if (w.bezier && link == w.next)
                        for (glm::vec3 p : w.positionsBezier) pts.push_back(toPixel(p));
                    else
                        pts = {toPixel(w.position), toPixel(net.waypoints[static_cast<std::size_t>(link)].position)};
                    // Two pixels more than the fill leave an edge of one pixel on either side.
                    if (pass == 0)
                        c.polyline(pts, s.width + 2.0f, tunnel ? Rgba{55, 55, 55, 255} : s.casing);
                    else if (tunnel)
                        c.polyline(pts, s.width, {95, 95, 95, 255});
                    else
                        c.polyline(pts, s.width, s.fill);
                }
            }
        }
}

}  // namespace

// Returns what savePng reports, so a failed write reaches the caller.
bool writeMapPicture(const WorldLayout& world, const BuiltNetwork& net, const Places& places, const std::string& path) {
    Canvas c(kWidth, kHeight, {236, 233, 216, 255});
    drawWater(c);
    drawAlps(c, world, places);
    drawBorders(c);
    for (const Station& st : world.stations) {
        const glm::vec2 p = toPixel(cellCentre(st.cell.x, st.cell.y));
        // A block of 3.2 x 3.2 cells, 64 pixels a side, centred on the station; it lies under the
        // roads so that the streets stay visible on it.
        c.fillRect(p.x - kPx * 1.6f, p.y - kPx * 1.6f, p.x + kPx * 1.6f, p.y + kPx * 1.6f, {205, 198, 190, 255});
    }
    drawRoads(c, net);
    for (const FuelVolume& f : places.fuel) c.fillCircle(toPixel(f.position), 3.0f, {40, 110, 210, 255});
    for (const ParkingSpot& p : places.parking) {
        const glm::vec2 q = toPixel(p.parkingPointWorld);
        c.fillRect(q.x - 4, q.y - 4, q.x + 4, q.y + 4, {40, 90, 200, 255});
        c.text(q.x - 3.0f, q.y - 5.5f, "P", 10.0f, {255, 255, 255, 255});
    }
    // A second pass over the stations, after roads and marks, keeps the dots and names on top of
    // them.
    for (const Station& st : world.stations) {
        const glm::vec2 p = toPixel(cellCentre(st.cell.x, st.cell.y));
        c.fillCircle(p, 9.0f, {255, 255, 255, 255});
        c.fillCircle(p, 6.5f, {30, 30, 40, 255});
        const float w = c.textWidth(st.name, 22.0f);
        haloText(c, p.x - w * 0.5f, p.y - 40.0f, st.name, 22.0f, {25, 25, 35, 255}, {255, 255, 255, 235});
    }
    // Legend.
    c.fillRect(14, static_cast<float>(kHeight) - 118, 250, static_cast<float>(kHeight) - 14, {255, 255, 255, 215});
    c.text(24, static_cast<float>(kHeight) - 112, "HAULIER - CENTRAL EUROPE", 15.0f, {30, 30, 40, 255});
    // Colours and widths are copied by hand from style() and the tunnel colours in drawRoads;
    // change both places together or the legend no longer matches the map.
    const struct {
        const char* label;
        Rgba colour;
        float width;
    } keys[] = {{"Motorway", {226, 82, 48, 255}, 4.5f}, {"Country road / pass", {246, 206, 70, 255}, 3.2f},
                {"City street", {255, 255, 255, 255}, 2.4f}, {"Tunnel", {95, 95, 95, 255}, 4.5f}};
    // The four rows start 86 pixels above the bottom and step down by 17, so the last one starts
    // at 35 above it, inside the white box that ends at 14.
    float y = static_cast<float>(kHeight) - 86;
    for (const auto& k : keys) {
        c.line({26, y + 7}, {66, y + 7}, k.width + 2, {80, 80, 80, 255});
        c.line({26, y + 7}, {66, y + 7}, k.width, k.colour);
        c.text(76, y, k.label, 13.0f, {30, 30, 40, 255});
        y += 17;
    }
    c.fillCircle({150, static_cast<float>(kHeight) - 35}, 3.0f, {40, 110, 210, 255});
    c.text(158, static_cast<float>(kHeight) - 42, "Fuel", 13.0f, {30, 30, 40, 255});
    return c.savePng(path);
}

}  // namespace worldgen
