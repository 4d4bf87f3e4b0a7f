/*
 * Finds and reads asset files by relative path under an ordered list of root folders. The list is
 * shared by the whole process and starts empty, so setRoots() has to run before locate() or
 * loadText() can find anything. defaultRoots() only proposes a list and does not install it.
 */
#include "platform/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::vector<std::filesystem::path>& rootList() {
    static std::vector<std::filesystem::path> r;
    return r;
}
}  // namespace

void Resources::setRoots(std::vector<std::filesystem::path> roots) { rootList() = std::move(roots); }
const std::vector<std::filesystem::path>& Resources::roots() { return rootList(); }

std::optional<std::filesystem::path> Resources::locate(std::string_view path) {
    // Resource paths are ours, but never let one climb out of the asset folders.
    const std::filesystem::path rel(path);
    if (rel.is_absolute()) return std::nullopt;
    // Whole components are compared, so a/../b is refused although it stays inside, while a..b
    // passes.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    static constexpr std::string_view suffixes[] = {"", ".txt", ".json"};
    std::error_code ec;
    for (const auto& root : rootList()) {
        // All suffixes are tried in one root before the next, so x.json in the first root wins
        // over a plain x in the second.
        for (std::string_view suffix : suffixes) {
            std::filesystem::path candidate = root / rel;
            candidate += std::string(suffix);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    auto file = locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string, distinct from the nullopt of a missing one.
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::filesystem::path> Resources::defaultRoots(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> out;
    if (const char* env = std::getenv("HAULIER_ASSETS"); env && *env) out.emplace_back(env);
    std::error_code ec;
    // Started through PATH, argv[0] carries no folder: the kernel knows where the executable lies.
    std::filesystem::path exe;
    if (executable.has_parent_path()) exe = std::filesystem::weakly_canonical(executable, ec);
    else exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path exeDir = exe.parent_path();
    // The path is empty if the lookup failed. For /opt/app/bin/run the two roots are
    // /opt/app/bin/assets and /opt/app/share/haulier.
    if (!exeDir.empty()) {
        out.push_back(exeDir / "assets");                           // the build tree
        out.push_back(exeDir.parent_path() / "share" / "haulier");  // an installation: PREFIX/bin, PREFIX/share
    }
    return out;
}

}  // namespace engine
