/*
 * Draws nine small cargo pictures and saves each as a PNG on a transparent 128 by 128 canvas.
 * writeCargoPictures goes through a table that pairs a file name with a drawing function and gives
 * every function a fresh canvas. The functions use fixed pixel coordinates with y growing
 * downwards and paint from back to front, so the order of their calls decides what stays visible.
 */
#include "CargoPictures.h"

#include <cmath>
#include <filesystem>

#include "Canvas.h"

namespace worldgen {

namespace {

using V = glm::vec2;

void wheel(Canvas& c, V at, float r) {
    c.fillCircle(at, r, {40, 40, 45, 255});
    c.fillCircle(at, r * 0.45f, {190, 190, 195, 255});
}

void boxes(Canvas& c) {
    const Rgba card{196, 150, 92, 255}, edge{120, 84, 44, 255};
    for (auto [x, y, s] : {std::tuple{14.f, 64.f, 50.f}, {64.f, 64.f, 50.f}, {39.f, 16.f, 50.f}}) {
        // The dark rectangle is 2 pixels larger on each side, so the card painted over it leaves a
        // border.
        c.fillRect(x - 2, y - 2, x + s + 2, y + s + 2, edge);
        c.fillRect(x, y, x + s, y + s, card);
        c.fillRect(x + s * 0.42f, y, x + s * 0.58f, y + s, {226, 200, 150, 255});
    }
}

void car(Canvas& c) {
    const Rgba body{210, 40, 45, 255};
    c.fillPolygon({{10, 84}, {14, 62}, {38, 58}, {52, 38}, {86, 38}, {104, 58}, {120, 64}, {120, 84}}, body);
    c.fillPolygon({{56, 44}, {68, 44}, {68, 58}, {46, 58}}, {170, 210, 235, 255});
    c.fillPolygon({{74, 44}, {84, 44}, {96, 58}, {74, 58}}, {170, 210, 235, 255});
    // The wheels come last so that they cover the lower edge of the body.
    wheel(c, {36, 86}, 13);
    wheel(c, {96, 86}, 13);
}

void construction(Canvas& c) {
    const Rgba brick{186, 74, 50, 255}, mortar{230, 220, 205, 255};
    // The mortar is one slab below the bricks and shows through the 3 pixel gaps between them.
    c.fillRect(10, 50, 118, 116, mortar);
    for (int row = 0; row < 5; ++row)
        for (int k = -1; k < 5; ++k) {
            // Odd rows shift by 13, half the brick spacing. Starting at k = -1 gives them a cut
            // brick on the left: x = -1 is clipped to 12 and ends at 22.
            const float x = 12.0f + static_cast<float>(k) * 26.0f + (row % 2 ? 13.0f : 0.0f);
            // Bricks are clipped to the wall between 12 and 116. In even rows k = -1 runs from 12
            // back to 9, which fillRect draws as nothing.
            c.fillRect(std::max(12.0f, x), 52.0f + static_cast<float>(row) * 13.0f, std::min(116.0f, x + 23.0f),
                       62.0f + static_cast<float>(row) * 13.0f, brick);
        }
    c.fillPolygon({{20, 46}, {64, 12}, {108, 46}}, {245, 190, 30, 255});
    c.fillPolygon({{40, 40}, {64, 22}, {88, 40}}, {40, 40, 45, 255});
}

void container(Canvas& c) {
    c.fillRect(8, 34, 120, 100, {30, 100, 170, 255});
    for (int k = 0; k < 9; ++k) c.fillRect(16.0f + k * 11.5f, 40, 20.0f + k * 11.5f, 94, {20, 70, 125, 255});
    c.fillRect(8, 30, 120, 36, {20, 60, 110, 255});
    c.fillRect(8, 98, 120, 104, {20, 60, 110, 255});
}

void diesel(Canvas& c) {
    std::vector<V> drop;
    // With y pointing down, these 41 points follow the lower half circle from right to left. The
    // single point added after the loop is the tip of the drop.
    for (int k = 0; k <= 40; ++k) {
        const float a = static_cast<float>(k) / 40.0f * 3.14159f;
        drop.push_back({64.0f + 36.0f * std::cos(a), 78.0f + 36.0f * std::sin(a)});
    }
    drop.push_back({64, 8});
    c.fillPolygon(drop, {30, 30, 36, 255});
    c.fillPolygon({{50, 70}, {58, 50}, {60, 74}}, {120, 120, 130, 255});
    c.text(38, 82, "D", 34.0f, {245, 200, 40, 255});
}

void fire(Canvas& c) {
    // Three flames nest inside each other, and each smaller, brighter one has to come after the
    // larger one.
    c.fillPolygon({{64, 6}, {92, 46}, {104, 86}, {88, 116}, {40, 116}, {24, 86}, {34, 52}, {48, 66}}, {230, 70, 30, 255});
    c.fillPolygon({{64, 44}, {80, 74}, {82, 100}, {64, 114}, {46, 100}, {48, 76}}, {250, 170, 30, 255});
    c.fillPolygon({{64, 76}, {72, 94}, {64, 110}, {56, 94}}, {255, 240, 150, 255});
}

void tractor(Canvas& c) {
    const Rgba green{50, 140, 60, 255};
    c.fillRect(24, 56, 92, 84, green);
    c.fillRect(56, 24, 92, 60, green);
    c.fillRect(62, 30, 86, 52, {170, 210, 235, 255});
    c.fillRect(30, 40, 36, 58, {60, 60, 60, 255});
    wheel(c, {78, 92}, 26);
    wheel(c, {30, 100}, 14);
}

void trash(Canvas& c) {
    const Rgba bin{60, 130, 80, 255};
    c.fillPolygon({{28, 36}, {100, 36}, {92, 118}, {36, 118}}, bin);
    c.fillRect(20, 24, 108, 34, {40, 100, 60, 255});
    c.fillRect(52, 14, 76, 24, {40, 100, 60, 255});
    for (float x : {48.f, 62.f, 76.f}) c.fillRect(x, 46, x + 5, 108, {40, 100, 60, 255});
}

void wood(Canvas& c) {
    // The logs stack three, two and one, with each row shifted by 15, half the spacing. Each is
    // bark, wood and inner ring, drawn from large to small.
    for (auto [x, y] : {std::pair{34.f, 92.f}, {64.f, 92.f}, {94.f, 92.f}, {49.f, 64.f}, {79.f, 64.f}, {64.f, 36.f}}) {
        c.fillCircle({x, y}, 15.5f, {120, 78, 40, 255});
        c.fillCircle({x, y}, 12.0f, {214, 170, 110, 255});
        c.fillCircle({x, y}, 6.0f, {190, 140, 80, 255});
    }
}

}  // namespace

bool writeCargoPictures(const std::string& dir) {
    // This overload throws when the folder cannot be made, so that failure does not come back as
    // false.
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        void (*draw)(Canvas&);
    } pictures[] = {{"Caixas", boxes},  {"Carro", car},   {"Construcao", construction},
                    {"Container", container}, {"Diesel", diesel}, {"Fire", fire},
                    {"Tractor", tractor}, {"Trash", trash}, {"Wood", wood}};
    bool ok = true;
    for (const auto& p : pictures) {
        Canvas c(128, 128, {0, 0, 0, 0});
        p.draw(c);
        // savePng stands before the && so that it still runs after an earlier picture has failed.
        ok = c.savePng(dir + "/" + p.name + ".png") && ok;
    }
    return ok;
}

}  // namespace worldgen
