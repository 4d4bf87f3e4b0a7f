#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An exclusive lock on a folder for as long as the object lives, held through a lock file in it.
// The system drops it when the process ends, so a crash never leaves the folder locked.
class FolderLock {
public:
    enum class State { Held, HeldByAnother, Unavailable };

    FolderLock() = default;
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Why the lock is not held, for the log.
    const std::string& problem() const { return problem_; }

    static constexpr const char* kFileName = "haulier.lock";

private:
    void release();
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace engine
