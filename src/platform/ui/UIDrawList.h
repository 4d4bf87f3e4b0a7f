#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/UITypes.h"

namespace engine {

// One textured, tinted quad. Corners run bottom-left, bottom-right, top-right, top-left. Screen
// layers give positions in pixels (origin bottom-left, y up, z 0); world layers in metres.
struct UIQuad {
    vec3 position[4];
    vec2 uv[4];
    vec4 colour{1.0f};
    TextureId texture = kWhiteTexture;
    bool clipped = false;
    UIRect clip;  // screen pixels, when clipped
};

// The quads of one canvas.
struct UIDrawLayer {
    bool worldSpace = false;
    int sortOrder = 0;
    int objectLayer = 0;    // the canvas object's layer (world layers are culled by it)
    mat4 frame{1.0f};       // world layers: the canvas's local-to-world (its plane and scale)
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

// Everything the UI draws this frame, back to front: screen layers in sort order first, then the
// world-space layers (which the renderer draws with the 3D camera).
struct UIDrawList {
    vec2 screenSize{0.0f};
    std::vector<UIQuad> quads;
    std::vector<UIDrawLayer> layers;

    void clear() {
        quads.clear();
        layers.clear();
    }
};

}  // namespace engine
