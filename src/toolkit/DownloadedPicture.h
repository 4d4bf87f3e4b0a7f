#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/ui/Sprite.h"

// Pictures that came from the network or from the download cache: the one place they are decoded,
// so that every such picture goes through the same checks.
namespace toolkit::downloaded_picture {

std::optional<engine::Image> decode(const std::vector<std::uint8_t>& bytes, const std::string& sourceName);
// The picture stored at `path`; nothing when the file is missing or empty (not an error).
std::optional<engine::Image> loadCached(const std::filesystem::path& path);
// Re-encodes as JPEG at quality 85 and replaces `path` through a temporary file.
bool storeJpeg(const engine::Image& image, const std::filesystem::path& path);
// A sprite over the whole picture, uploaded to the renderer when there is one.
engine::Sprite toSprite(engine::Image image, engine::vec2 pivot);

}  // namespace toolkit::downloaded_picture
