#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// 8-bit RGBA pixels, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 255});
    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, glm::u8vec4 colour);
};

// PNG or JPEG from a file or memory; nullopt (with a logged error naming the source) on failure.
std::optional<Image> loadImageFile(const std::string& path);
std::optional<Image> decodeImage(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName);
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
