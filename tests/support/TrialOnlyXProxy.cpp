/*
 * Acts as a display of its own in front of a real X server: a listening Unix socket under a
 * claimed display number, and one thread that polls a stop pipe, the listener and at most one
 * forwarded pair of sockets. The first accepted connection waits lateBy and is then joined to the
 * real server's socket. Every later connection is accepted and kept without a byte being read or
 * written. The destructor stops the thread through the pipe and then removes the lock and socket
 * files.
 */
#include "tests/support/TrialOnlyXProxy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace testing_support {
namespace {

using fw::posix::Fd;

sockaddr_un socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than sun_path leaves the zeroed last byte as the terminator; a
    // longer path is cut short.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

Fd unixSocket() {
    return Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// Retries after EINTR and carries on after a short write; an error or a zero-byte write gives
// false.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Passes what `from` has to say on to `to`; false once either end is done.
bool forward(const pollfd& ready, int from, int to) {
    // With no event on this end, the pair stays open and nothing is read. A read of zero bytes
    // (the peer closed) or an error ends the pair.
    if (ready.revents == 0)
        return true;
    char buffer[4096];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    return n > 0 && writeAll(to, buffer, static_cast<std::size_t>(n));
}

} // namespace

TrialOnlyXProxy::TrialOnlyXProxy(const std::string& serverDisplay, std::chrono::milliseconds lateBy)
    : serverSocket_("/tmp/.X11-unix/X" + serverDisplay.substr(1)), lateBy_(lateBy) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = "no pipe to stop the proxy with";
        return;
    }
    stopRead_ = Fd(ends[0]);
    stopWrite_ = Fd(ends[1]);
    // The thread starts only once a display is claimed; on any failure, failure_ says why and no
    // thread runs.
    if (!claimDisplay())
        return;
    thread_ = std::thread([this] { serve(); });
}

TrialOnlyXProxy::~TrialOnlyXProxy() {
    if (thread_.joinable()) {
        // One byte on the stop pipe wakes the poll, so the thread returns and is joined before the
        // files are removed.
        [[maybe_unused]] const ssize_t n = ::write(stopWrite_.get(), "x", 1);
        thread_.join();
    }
    if (!socketFile_.empty())
        ::unlink(socketFile_.c_str());
    if (!lockFile_.empty())
        ::unlink(lockFile_.c_str());
}

bool TrialOnlyXProxy::claimDisplay() {
    // Tries the numbers 980 down to 901. O_EXCL makes the open fail wherever another process
    // already holds the lock.
    for (int n = 980; n > 900; --n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const Fd lockFd(::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444));
        if (lockFd.get() < 0)
            continue;
        // An X server's lock holds its process id, so that no other takes it for stale.
        char pid[16];
        // "%10d\n" writes the pid right-aligned in ten columns plus a newline, eleven bytes in
        // all.
        const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
        if (!writeAll(lockFd.get(), pid, static_cast<std::size_t>(length))) {
            ::unlink(lock.c_str());
            continue;
        }
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
        Fd listener = unixSocket();
        const sockaddr_un address = socketAddress(path);
        // bind fails where a socket file already exists, so the lock is given back and the next
        // number is tried.
        if (listener.get() < 0 ||
            ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::unlink(lock.c_str());
            continue;
        }
        // Recorded before listen, so the destructor removes both files even when listen fails.
        lockFile_ = lock;
        socketFile_ = path;
        if (::listen(listener.get(), 16) != 0) {
            failure_ = "the proxy cannot listen on " + path;
            return false;
        }
        listener_ = std::move(listener);
        display_ = ":" + std::to_string(n);
        return true;
    }
    failure_ = "no display number left for the proxy";
    return false;
}

void TrialOnlyXProxy::serve() {
    Fd client, server; // the connection passed through, while it lasts
    std::vector<Fd> held;
    for (;;) {
        // Index 0 is the stop pipe and 1 is the listener; 2 and 3, the client and server ends, are
        // added only while a pair is open.
        std::vector<pollfd> ready{{stopRead_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
        if (client.get() >= 0) {
            ready.push_back({client.get(), POLLIN, 0});
            ready.push_back({server.get(), POLLIN, 0});
        }
        if (::poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready[0].revents != 0)
            return; // the owner goes
        if (ready[1].revents & POLLIN) {
            Fd accepted(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (accepted.get() >= 0 && passed_ == 0) {
                // The sleep blocks the whole loop, so a stop sent during it waits until the sleep
                // ends.
                std::this_thread::sleep_for(lateBy_); // the slow server
                Fd toServer = unixSocket();
                const sockaddr_un address = socketAddress(serverSocket_);
                if (::connect(toServer.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                    0) {
                    client = std::move(accepted);
                    server = std::move(toServer);
                    // When connect fails, passed_ stays 0, so the next connection gets the trial
                    // instead.
                    ++passed_;
                }
            } else if (accepted.get() >= 0) {
                held.push_back(std::move(accepted));
                ++held_;
            }
        }
        if (ready.size() > 2 && (!forward(ready[2], client.get(), server.get()) ||
                                 !forward(ready[3], server.get(), client.get()))) {
            // Either end closing ends the pair. passed_ stays at 1, so no later connection is
            // passed through.
            client = Fd();
            server = Fd();
        }
    }
}

} // namespace testing_support
