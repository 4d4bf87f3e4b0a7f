/*
 * Paints anti-aliased shapes and text into an RGBA pixel array and saves it as a PNG. Each
 * primitive works out how much of a pixel it covers, from 0 to 1, and hands that to blend, which
 * clips to the canvas and is the one place that changes pixels after construction. Later calls
 * therefore paint over earlier ones. Text uses a font loaded once on first use, or small
 * rectangles from stb_easy_font when none can be loaded.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_easy_font.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace worldgen {

namespace {

// info points into the bytes of data, so data must stay alive and unchanged. Moving a Font keeps
// that buffer, but a copy's info would still point into the original.
struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// The search runs once, on the first call, and its outcome is kept for the whole run, so the
// warning appears at most once.
const Font& labelFont() {
    static const Font font = [] {
        Font f;
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
            std::ifstream in(path, std::ios::binary);
            if (!in) continue;
            f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            f.ok = stbtt_InitFont(&f.info, f.data.data(), 0) != 0;
            if (f.ok) break;
        }
        if (!f.ok) engine::Log::warning("worldgen: no TrueType font found, map labels use the built-in font");
        return f;
    }();
    return font;
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba fill) : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), fill) {}

// Coverage multiplies the colour's own alpha. An opaque colour at coverage 0.5 on an empty pixel
// keeps its full colour and gets alpha 128.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0.0f) return;
    const float a = std::min(1.0f, coverage) * (static_cast<float>(c.a) / 255.0f);
    Rgba& d = px_[static_cast<std::size_t>(x + y * w_)];
    // Porter-Duff "over", so that transparent pictures keep clean edges.
    const float da = static_cast<float>(d.a) / 255.0f;
    const float oa = a + da * (1.0f - a);
    // Nothing visible in either layer would mean dividing by zero below.
    if (oa <= 0.0f) return;
    // Pixels hold plain colour, not colour multiplied by alpha, hence the division by the
    // resulting alpha.
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(
            std::lround((static_cast<float>(c[k]) * a + static_cast<float>(d[k]) * da * (1.0f - a)) / oa));
    d.a = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(h_, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(w_, static_cast<int>(std::ceil(x1))); ++x) {
            // This is the share of the pixel's width inside the rectangle: with x0 = 2.25, pixel 2
            // gets 0.75. If x1 lies left of x0, nothing is drawn.
            const float cx = std::clamp(std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x)), 0.0f, 1.0f);
            const float cy = std::clamp(std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y)), 0.0f, 1.0f);
            blend(x, y, c, cx * cy);
        }
}

void Canvas::fillCircle(glm::vec2 centre, float radius, Rgba c) {
    for (int y = static_cast<int>(centre.y - radius - 1); y <= static_cast<int>(centre.y + radius + 1); ++y)
        for (int x = static_cast<int>(centre.x - radius - 1); x <= static_cast<int>(centre.x + radius + 1); ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
            // The edge is one pixel wide: full coverage half a pixel inside the radius, 0.5 on it
            // and none half a pixel outside.
            blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
        }
}

// Coverage comes from each pixel's distance to the nearest point of the segment, which gives the
// line round ends.
void Canvas::line(glm::vec2 a, glm::vec2 b, float width, Rgba c) {
    const float r = width * 0.5f;
    const glm::vec2 lo = glm::min(a, b) - glm::vec2(r + 1.0f), hi = glm::max(a, b) + glm::vec2(r + 1.0f);
    const glm::vec2 ab = b - a;
    // The lower limit avoids dividing by zero when both ends are the same point. That case draws a
    // dot as wide as the line.
    const float len2 = std::max(1e-6f, glm::dot(ab, ab));
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
            const float d = glm::length(p - (a + ab * t));
            blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
}

// The round ends overlap and close the gaps at bends. A translucent colour is blended twice there
// and shows stronger.
void Canvas::polyline(const std::vector<glm::vec2>& pts, float width, Rgba c) {
    for (std::size_t k = 1; k < pts.size(); ++k) line(pts[k - 1], pts[k], width, c);
}

// Even-odd scanline fill. The last point joins the first by itself, and an area the outline covers
// twice stays empty.
void Canvas::fillPolygon(const std::vector<glm::vec2>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float ylo = pts[0].y, yhi = pts[0].y;
    for (auto p : pts) {
        ylo = std::min(ylo, p.y);
        yhi = std::max(yhi, p.y);
    }
    // Four sub-rows per pixel row for soft edges.
    for (int y = std::max(0, static_cast<int>(ylo)); y <= std::min(h_ - 1, static_cast<int>(yhi)); ++y) {
        std::vector<float> cover(static_cast<std::size_t>(w_), 0.0f);
        for (int sub = 0; sub < 4; ++sub) {
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel row.
            const float sy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) / 4.0f;
            std::vector<float> xs;
            for (std::size_t k = 0; k < pts.size(); ++k) {
                const glm::vec2 p = pts[k], q = pts[(k + 1) % pts.size()];
                // Testing <= at both ends counts a corner lying on the sample row only once per
                // edge pair that crosses it, so the crossings stay even in number. Horizontal
                // edges never pass the test, which keeps the division from hitting zero.
                if ((p.y <= sy) != (q.y <= sy)) xs.push_back(p.x + (sy - p.y) / (q.y - p.y) * (q.x - p.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int x = std::max(0, static_cast<int>(xs[k])); x <= std::min(w_ - 1, static_cast<int>(xs[k + 1])); ++x) {
                    // Subtracting the two clamps gives the part of pixel x inside the span. For a
                    // span from 2.25 to 4.5, pixels 2, 3 and 4 get 0.75, 1 and 0.5, each then
                    // weighted by a quarter.
                    const float c0 = std::clamp(xs[k + 1] - static_cast<float>(x), 0.0f, 1.0f) -
                                     std::clamp(xs[k] - static_cast<float>(x), 0.0f, 1.0f);
                    cover[static_cast<std::size_t>(x)] += c0 / 4.0f;
                }
        }
        // Blending waits until all four sub-rows are summed. Blended one by one, they would stack
        // as separate layers and never reach full coverage.
        for (int x = 0; x < w_; ++x) blend(x, y, c, cover[static_cast<std::size_t>(x)]);
    }
}

float Canvas::textWidth(const std::string& s, float px) {
    const Font& f = labelFont();
    // The built-in font is scaled as if 10 units high, so px = 20 doubles it. text() uses the same
    // factor.
    if (!f.ok) return static_cast<float>(stb_easy_font_width(const_cast<char*>(s.c_str()))) * px / 10.0f;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    float w = 0;
    // Each byte counts as one code point, and kerning is left out. text() advances the same way,
    // so measured and drawn widths agree.
    for (char ch : s) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, static_cast<unsigned char>(ch), &adv, &lsb);
        w += static_cast<float>(adv) * scale;
    }
    return w;
}

float Canvas::text(float x, float y, const std::string& s, float px, Rgba c) {
    const Font& f = labelFont();
    if (!f.ok) {
        static char buffer[60000];
        const float k = px / 10.0f;
        const int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer, sizeof(buffer));
        const float* v = reinterpret_cast<const float*>(buffer);
        // A quad is four vertices of 16 bytes, or 16 floats. Floats 0 and 1 are its top-left
        // corner, 8 and 9 the opposite one.
        for (int q = 0; q < quads; ++q, v += 16) fillRect(x + v[0] * k, y + v[1] * k, x + v[8] * k, y + v[9] * k, c);
        return textWidth(s, px);
    }
    const float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    // Glyph offsets are measured from the baseline, while y is the top of the text, so the ascent
    // is added first.
    const float baseline = y + static_cast<float>(ascent) * scale;
    float pen = x;
    for (char ch : s) {
        const int cp = static_cast<unsigned char>(ch);
        int adv = 0, lsb = 0, gw = 0, gh = 0, xoff = 0, yoff = 0;
        stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
        // The fraction of the pen position goes into the glyph's rendering and the whole part into
        // its pixel position, which keeps letter spacing even at small sizes.
        unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&f.info, scale, scale, pen - std::floor(pen), 0.0f, cp,
                                                              &gw, &gh, &xoff, &yoff);
        for (int gy = 0; gy < gh; ++gy)
            for (int gx = 0; gx < gw; ++gx)
                blend(static_cast<int>(std::floor(pen)) + xoff + gx, static_cast<int>(baseline) + yoff + gy, c,
                      static_cast<float>(bmp[gx + gy * gw]) / 255.0f);
        stbtt_FreeBitmap(bmp, nullptr);
        pen += static_cast<float>(adv) * scale;
    }
    return pen - x;
}

bool Canvas::savePng(const std::string& path) const {
    if (!stbi_write_png(path.c_str(), w_, h_, 4, px_.data(), w_ * 4)) {
        engine::Log::error("worldgen: cannot write picture " + path);
        return false;
    }
    return true;
}

}  // namespace worldgen
