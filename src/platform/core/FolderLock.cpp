/*
 * Locks a folder by holding an flock on a file inside it, without waiting when the lock is taken.
 * The open descriptor is the lock: moving the object hands it over, and closing it lets go. The
 * file itself stays behind, so its presence says nothing about whether the folder is locked.
 */
#include "platform/core/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    // A failure here is not checked, since the open below then fails and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because building the message may overwrite errno.
        const int err = errno;
        state_ = err == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
        problem_ = err == EWOULDBLOCK ? file.string() + " is locked by another process"
                                      : "cannot lock " + file.string() + ": " + std::strerror(err);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
}

FolderLock::~FolderLock() { release(); }

// The source is left with -1, so only one object ever closes the descriptor.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unavailable)),
      problem_(std::move(other.problem_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
    state_ = State::Unavailable;
}

}  // namespace engine
