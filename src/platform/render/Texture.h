#pragma once

#include <cstdint>

#include "platform/render/Image.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

// uv (0, 0) samples the image's bottom-left pixel, as mesh uvs expect.
struct Texture {
    Image image;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;
    bool renderTarget = false;  // drawn into by a camera; the image only gives the size
    std::uint32_t version = 0;  // bumped on every change so backends re-upload
};

}  // namespace engine
