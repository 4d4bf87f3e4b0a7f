#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Packaged assets by path ("Missions/peperbelt386/0"), looked up in the asset folders in order.
class Resources {
public:
    static void setRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& roots();
    // The first folder that holds `path` as given or with .txt or .json added.
    static std::optional<std::filesystem::path> locate(std::string_view path);
    static std::optional<std::string> loadText(std::string_view path);
    // The default folders: $HAULIER_ASSETS, then assets/ beside the executable, the build tree's
    // generated assets, and the source tree's assets.
    static std::vector<std::filesystem::path> defaultRoots(const std::filesystem::path& executable);
};

}  // namespace engine
