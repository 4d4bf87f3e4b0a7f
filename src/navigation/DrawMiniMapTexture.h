#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Image.h"

// A painter of a map picture: roads as thick lines, stations as 16 x 16 icons. The game's map comes
// from the world generator; this paints one of its own for tools and tests.
class DrawMiniMapTexture : public engine::Component {
public:
    using Icon = std::array<glm::u8vec4, 16 * 16>;

    engine::vec2 terrainSize{1024.0f, 1024.0f};
    float auxPointX = 0.0f;
    float auxPointY = 0.0f;
    int auxPoint = 0;
    bool drawOnStart = false;
    engine::Image texture;
    Icon stopIconPixels{};
    Icon stopDoneIconPixels{};

    void start() override;
    engine::vec2 ConvertToMinimap(engine::vec3 point) const;
    void DrawStation(int posX, int posY);
    void DrawStationDone(int posX, int posY);
    // Bresenham with doubled differences, a 2 x 2 red block a step; the last pixel before the end is
    // left out, as the roads of neighbouring segments meet there.
    void DrawLine(int x0, int y0, int x1, int y1, glm::u8vec4 col);
    void UpdateMinimap() {}
    void DrawLineRenderer(int, engine::vec3, engine::vec3) {}

private:
    void setPixel(int x, int y, glm::u8vec4 c);
    void paintBlock(int x, int y);
    void copyIcon(const Icon& icon, int posX, int posY);
};
