#pragma once

#include "platform/ui/UITypes.h"

namespace engine {

// A picture inside a texture: its rectangle in texture pixels (origin bottom-left) and its pivot
// as a fraction of that rectangle.
struct Sprite {
    TextureId texture = kWhiteTexture;
    vec2 textureSize{1.0f};
    UIRect rect{vec2(0.0f), vec2(1.0f)};
    vec2 pivot{0.5f};

    vec2 uvMin() const { return rect.min / textureSize; }
    vec2 uvMax() const { return rect.max() / textureSize; }
};

}  // namespace engine
