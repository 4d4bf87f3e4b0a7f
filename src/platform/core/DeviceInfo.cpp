/*
 * Describes the machine through sysconf and decides where saved data and the cache live. A path
 * set through setPersistentDataPath outranks the environment for both folders.
 */
#include "platform/core/DeviceInfo.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace engine {
namespace {
// An empty path stands for no override, so setting an empty one brings the default folders back.
std::filesystem::path& dataOverride() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

DeviceInfo DeviceInfo::reference() { return DeviceInfo{}; }

DeviceInfo DeviceInfo::probe() {
    DeviceInfo d;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Dividing the pages first keeps the product small: 4194304 pages of 4096 bytes give 4096 ×
    // 4096 / 1024 = 16384 MB. A failed query returns -1 and leaves the default figure.
    if (pages > 0 && pageSize > 0) d.systemMemoryMB = static_cast<int>((pages / 1024) * pageSize / 1024);
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    if (cpus > 0) d.processorCount = static_cast<int>(cpus);
    return d;
}

std::filesystem::path DeviceInfo::persistentDataPath() {
    if (!dataOverride().empty()) return dataOverride();
    return Prefs::defaultFolder();
}

void DeviceInfo::setPersistentDataPath(std::filesystem::path path) { dataOverride() = std::move(path); }

std::filesystem::path DeviceInfo::cachePath() {
    if (!dataOverride().empty()) return dataOverride() / "cache";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "haulier";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "haulier";
    return persistentDataPath() / "cache";
}

void DeviceInfo::clearCache() {
    std::error_code ec;
    // Takes the folder itself along with its contents; a folder that does not exist is no error.
    std::filesystem::remove_all(cachePath(), ec);
    if (ec) Log::warning("cannot clear the download cache " + cachePath().string() + ": " + ec.message());
}

}  // namespace engine
