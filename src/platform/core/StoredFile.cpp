/*
 * Picks unused file names and replaces a file's text in one step. The new text goes to a temporary
 * beside the target, is flushed, and only then takes the target's name.
 */
#include "platform/core/StoredFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

std::filesystem::path freeName(const std::filesystem::path& base) {
    std::error_code ec;
    std::filesystem::path name = base;
    // With base and base.1 present the result is base.2. A failed check counts as taken, and the
    // bound ends the loop if checks keep failing.
    for (int n = 1; n <= 10000 && (std::filesystem::exists(name, ec) || ec); ++n) {
        std::string numbered = base.string();
        numbered.push_back('.');
        numbered.append(std::to_string(n));
        name = std::move(numbered);
    }
    return name;
}

bool replaceFileContents(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // An error here is not read; a folder that can't be used makes mkstemp fail below.
    std::filesystem::create_directories(folder, ec);
    // A temporary of its own, so that two saves never write into the same file.
    std::string temp = file.string() + ".tmp.XXXXXX";
    // Fills in the X's in place, so temp then holds the real name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create " + temp;
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write may take only part: after 4096 of 10000 bytes the loop goes on from 4096.
        if (n <= 0) written = false;
        else done += std::size_t(n);
    }
    // Flushed before the rename, or the new name could reach the disk ahead of its contents.
    written = written && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + temp;
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    // The rename lives in the folder: flush it too, or a power cut can bring the old file back.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        const bool synced = ::fsync(dir) == 0;
        ::close(dir);
        if (!synced) {
            error = "cannot flush the folder of " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace engine
