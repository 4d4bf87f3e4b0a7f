/*
 * Paints roads and station icons into an image held in memory. start() must run first, as it
 * creates the blank 1024 x 1024 picture; callers turn world positions into pixels with
 * ConvertToMinimap() and pass them to the drawing methods, which all write through setPixel().
 */
#include "navigation/DrawMiniMapTexture.h"

#include <cstdlib>

using namespace engine;

namespace {
constexpr glm::u8vec4 kRoad{255, 0, 0, 255};
}

void DrawMiniMapTexture::start() {
    terrainSize = {1024.0f, 1024.0f};
    texture = Image(1024, 1024, {0, 0, 0, 0});
    drawOnStart = false;
}

vec2 DrawMiniMapTexture::ConvertToMinimap(vec3 point) const {
    // auxPoint changes the scale, auxPointX and auxPointY shift the picture. With all three at 0,
    // k is about 1035, so the world origin lands near pixel (505, 486).
    const float k = (static_cast<float>(auxPoint) + 1314.0f) * 0.7876923f;
    return {(point.x / terrainSize.x + auxPointX + 0.4881f) * k, (point.z / terrainSize.y + auxPointY + 0.469925f) * k};
}

void DrawMiniMapTexture::setPixel(int x, int y, glm::u8vec4 c) {
    // Drops points outside the picture, so an icon at the edge is cut off and does not wrap into
    // the next row.
    if (x < 0 || y < 0 || x >= texture.width || y >= texture.height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width) + static_cast<std::size_t>(x)) * 4;
    texture.rgba[i] = c.r;
    texture.rgba[i + 1] = c.g;
    texture.rgba[i + 2] = c.b;
    texture.rgba[i + 3] = c.a;
}

void DrawMiniMapTexture::paintBlock(int x, int y) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) setPixel(x + dx, y + dy, kRoad);
}

void DrawMiniMapTexture::copyIcon(const Icon& icon, int posX, int posY) {
    // The icon covers posX - 8 to posX + 7, and its transparent pixels overwrite what was there.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) setPixel(posX - 8 + x, posY - 8 + y, icon[static_cast<std::size_t>(y * 16 + x)]);
}

void DrawMiniMapTexture::DrawStation(int posX, int posY) { copyIcon(stopIconPixels, posX, posY); }

void DrawMiniMapTexture::DrawStationDone(int posX, int posY) { copyIcon(stopDoneIconPixels, posX, posY); }

void DrawMiniMapTexture::DrawLine(int x0, int y0, int x1, int y1, glm::u8vec4 col) {
    setPixel(x0, y0, col);
    const int dx = x1 - x0, dy = y1 - y0;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int adx = std::abs(dx), ady = std::abs(dy);
    int x = x0, y = y0;
    // Steps along the longer axis; an exact diagonal takes the other branch. From (0, 0) to (5,
    // 2), err starts at -1, y rises on the second and fourth steps, and the loop stops at x = 4.
    if (2 * adx > 2 * ady) {
        int err = 2 * ady - adx;
        while (std::abs(x - x1) >= 2) {
            if (err >= 0) {
                y += sy;
                err -= 2 * adx;
            }
            err += 2 * ady;
            paintBlock(x + sx - 1, y - 1);
            x += sx;
        }
    } else {
        int err = 2 * adx - ady;
        while (std::abs(y - y1) >= 2) {
            if (err >= 0) {
                x += sx;
                err -= 2 * ady;
            }
            err += 2 * adx;
            paintBlock(x - 1, y + sy - 1);
            y += sy;
        }
    }
}
