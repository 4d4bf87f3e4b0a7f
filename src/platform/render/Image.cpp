#include "platform/render/Image.h"

#include <cassert>
#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

Image::Image(int w, int h, glm::u8vec4 fill) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

glm::u8vec4 Image::pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, glm::u8vec4 c) {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

static std::optional<Image> fromStb(unsigned char* data, int w, int h, const std::string& source) {
    if (!data) {
        Log::error("image '" + source + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode"));
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Image> loadImageFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return fromStb(data, w, h, path);
}

std::optional<Image> decodeImage(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName) {
    if (!bytes || size == 0 || size > std::size_t(INT_MAX)) {
        Log::error("image '" + sourceName + "': empty or oversized buffer");
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    return fromStb(data, w, h, sourceName);
}

bool writePng(const std::string& path, const Image& image) {
    if (image.empty() || !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::error("cannot write PNG '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine
