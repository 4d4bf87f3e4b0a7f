#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace worldgen {

using Rgba = glm::u8vec4;

// A small RGBA raster with the few anti-aliased primitives the map and the cargo pictures need.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill);
    int width() const { return w_; }
    int height() const { return h_; }

    void blend(int x, int y, Rgba c, float coverage);
    void fillRect(float x0, float y0, float x1, float y1, Rgba c);
    void fillCircle(glm::vec2 centre, float radius, Rgba c);
    void line(glm::vec2 a, glm::vec2 b, float width, Rgba c);
    void polyline(const std::vector<glm::vec2>& pts, float width, Rgba c);
    void fillPolygon(const std::vector<glm::vec2>& pts, Rgba c);
    // Text with its top-left corner at (x, y); pixel height px. Returns the width drawn.
    float text(float x, float y, const std::string& s, float px, Rgba c);
    float textWidth(const std::string& s, float px);

    bool savePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

}  // namespace worldgen
