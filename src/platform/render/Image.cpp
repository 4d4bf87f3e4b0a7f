/*
 * Stores RGBA pixels and moves them between memory and picture files through the stb libraries.
 * Loading a file reads it whole and hands the bytes to the memory decoder, so both routes pass the
 * same checks: buffer size, then signature, then the dimensions in the header, and only then the
 * full decode. Failures are logged with the source's name and come back as nullopt or false.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <initializer_list>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

// The sides are widened before multiplying so the byte count is not computed in int. They must not
// be negative, as the cast would turn that into a huge size.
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
    // Rows follow each other without padding: at width 10, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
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

namespace {

bool startsWith(const std::uint8_t* bytes, std::size_t size, std::initializer_list<std::uint8_t> signature) {
    // The size test comes first so that a buffer shorter than the signature is not read past its
    // end.
    return size >= signature.size() && std::equal(signature.begin(), signature.end(), bytes);
}

bool failed(const std::string& source, const std::string& why) {
    Log::error("image '" + source + "': " + why);
    return false;
}

// The signature is one the caller takes and the size is within bounds, judged from the header alone.
bool acceptable(const std::uint8_t* bytes, std::size_t size, const std::string& source, ImageFormats formats) {
    const bool png = startsWith(bytes, size, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
    const bool jpeg = startsWith(bytes, size, {0xff, 0xd8, 0xff});
    if (!png && !(jpeg && formats == ImageFormats::PngOrJpeg)) {
        return failed(source, formats == ImageFormats::Png ? "not a PNG picture" : "not a PNG or JPEG picture");
    }
    int w = 0, h = 0, channels = 0;
    // The cast to int fits because decodeImage has already held the size to kMaxImageFileBytes, 64
    // MiB.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels)) {
        return failed(source, std::string("unreadable header: ") +
                                  (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode"));
    }
    // Both limits are needed: 8192 x 8192 passes the side limit but has four times the pixels
    // allowed, while 8192 x 2048 just fits.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || std::size_t(w) * std::size_t(h) > kMaxImagePixels) {
        return failed(source, std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than a picture may be (" +
                                  std::to_string(kMaxImageSide) + " a side, " + std::to_string(kMaxImagePixels) +
                                  " in all)");
    }
    return true;
}

}  // namespace

std::optional<Image> loadImageFile(const std::string& path, ImageFormats formats) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        failed(path, "cannot be opened");
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the test for zero or less covers that as well as an empty
    // file. It has to come before the cast to an unsigned size.
    if (size <= 0 || std::size_t(size) > kMaxImageFileBytes) {
        failed(path, size <= 0 ? "empty or unreadable" : "the file is larger than a picture may be");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The file was opened at its end to learn the size, so reading has to go back to the start.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        failed(path, "cannot be read");
        return std::nullopt;
    }
    return decodeImage(bytes.data(), bytes.size(), path, formats);
}

std::optional<Image> decodeImage(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName,
                                 ImageFormats formats) {
    if (!bytes || size == 0 || size > kMaxImageFileBytes) {
        failed(sourceName, "empty or oversized buffer");
        return std::nullopt;
    }
    if (!acceptable(bytes, size, sourceName, formats)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which the copy below relies on;
    // `channels` receives the file's own count.
    unsigned char* data = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!data) {
        failed(sourceName, stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

bool writePng(const std::string& path, const Image& image) {
    // The last argument is the row stride in bytes. empty() looks at the sides alone, so rgba must
    // really hold width * height * 4 bytes.
    if (image.empty() || !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::error("cannot write PNG '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine
