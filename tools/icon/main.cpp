// Draws the game's application icon: a truck and trailer on an orange disc.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/render/Image.h"

namespace {

// The right and bottom edges are excluded, so x from 34 to 160 fills 126 columns. Parts outside
// the image are clipped.
void box(engine::Image& img, int x0, int y0, int x1, int y1, glm::u8vec4 c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.setPixel(x, y, c);
}

void disc(engine::Image& img, float cx, float cy, float r, glm::u8vec4 c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Measured from the pixel's centre, which keeps the disc symmetrical about (cx, cy).
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d <= r) img.setPixel(x, y, c);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: haulier-icon OUT.png\n");
        // Wrong usage exits with 2, a failed write with 1.
        return 2;
    }
    const int n = 256;
    engine::Image icon(n, n, {0, 0, 0, 0});
    // Radius 124 leaves a transparent margin of 4 pixels. Later shapes paint over earlier ones, so
    // the order of calls is the stacking order.
    disc(icon, 128, 128, 124, {242, 158, 31, 255});
    const glm::u8vec4 body{32, 44, 62, 255}, glass{170, 210, 235, 255}, wheel{18, 18, 20, 255};
    box(icon, 34, 96, 160, 168, {236, 236, 230, 255});  // trailer
    box(icon, 164, 110, 222, 168, body);                 // cab
    box(icon, 176, 118, 214, 138, glass);                // windscreen
    box(icon, 30, 168, 226, 176, body);                  // chassis
    // The wheels reach up to y = 169 and so overlap the chassis, which must be drawn first.
    for (float x : {62.0f, 92.0f, 196.0f}) {
        disc(icon, x, 184, 15, wheel);
        disc(icon, x, 184, 6, {120, 120, 120, 255});
    }
    if (!engine::writePng(argv[1], icon)) {
        std::fprintf(stderr, "haulier-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
