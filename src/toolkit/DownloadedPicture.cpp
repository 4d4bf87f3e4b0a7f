/*
 * Turns picture bytes into images, keeps them on disk as JPEG and wraps them as sprites. Cached
 * files are read whole and go through the same decode call as fresh downloads. Failures come back
 * as an empty optional or false, so callers must test the result before using it.
 */
#include "toolkit/DownloadedPicture.h"

#include <stb_image_write.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

namespace toolkit::downloaded_picture {

std::optional<engine::Image> decode(const std::vector<std::uint8_t>& bytes, const std::string& sourceName) {
    if (bytes.empty()) return std::nullopt;
    // Downloads may be JPEG as well as PNG; the loader checks the signature and the size first.
    return engine::decodeImage(bytes.data(), bytes.size(), sourceName, engine::ImageFormats::PngOrJpeg);
}

std::optional<engine::Image> loadCached(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing path stops at the first test. file_size reports failure through ec and returns a
    // huge value, not zero, so ec has to be tested after it.
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, path.string());
}

bool storeJpeg(const engine::Image& image, const std::filesystem::path& path) {
    if (image.empty()) return false;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    // Packs four bytes per pixel into three and drops alpha: pixel 2 moves from bytes 8-10 to
    // bytes 6-8.
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = image.rgba[i * 4 + c];
    // Writing beside the target keeps the rename within one directory, and a failed write leaves
    // the old picture in place.
    const std::filesystem::path temporary = path.string() + ".part";
    if (!stbi_write_jpg(temporary.c_str(), image.width, image.height, 3, rgb.data(), 85)) {
        engine::Log::error("cannot write the picture " + temporary.string());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        engine::Log::error("cannot store the picture " + path.string() + ": " + ec.message());
        // This call overwrites ec, so the rename's message has to be logged before it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

engine::Sprite toSprite(engine::Image image, engine::vec2 pivot) {
    engine::Sprite s;
    s.textureSize = {static_cast<float>(image.width), static_cast<float>(image.height)};
    s.rect = engine::UIRect{engine::vec2(0.0f), s.textureSize};
    s.pivot = pivot;
    // The image is moved away here, so its size had to be read above.
    if (engine::RenderSystem* rs = engine::RenderSystem::current())
        s.texture = rs->uiTextureId(rs->world().createTexture(std::move(image)));
    return s;
}

}  // namespace toolkit::downloaded_picture
