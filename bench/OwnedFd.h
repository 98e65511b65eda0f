/*
 * Owns one file descriptor, with negative meaning none. A move hands it over and leaves -1 behind,
 * copying is deleted, and close() or the destructor closes it at most once.
 */
#pragma once
// A file descriptor of the benchmark's own, closed when its owner goes.

#include <unistd.h>
#include <utility>

namespace bench {

class OwnedFd {
public:
    explicit OwnedFd(int fd = -1) noexcept : fd_(fd) {}
    ~OwnedFd() { close(); }
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            // The held descriptor is closed before the other's is taken; a self-move changes
            // nothing.
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int get() const noexcept { return fd_; }
    void close() noexcept {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace bench
