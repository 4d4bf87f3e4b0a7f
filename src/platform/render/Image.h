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

// The encodings a loader takes: pictures we package are PNG, downloaded ones may also be JPEG.
enum class ImageFormats { Png, PngOrJpeg };

// Larger pictures are refused before any pixel is decoded.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImagePixels = std::size_t(4096) * 4096;
inline constexpr std::size_t kMaxImageFileBytes = std::size_t(64) << 20;

// A picture from a file or memory; nullopt (with a logged error naming the source) when it is not
// one of `formats` by its signature, too large, or cannot be decoded.
std::optional<Image> loadImageFile(const std::string& path, ImageFormats formats = ImageFormats::Png);
std::optional<Image> decodeImage(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName,
                                 ImageFormats formats = ImageFormats::Png);
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
