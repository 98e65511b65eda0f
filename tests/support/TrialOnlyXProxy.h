#pragma once
// A display of the test's own in front of a real X server: the first
// connection to it (a program's trial connection) goes through to the
// server, late by as long as asked, and every later one is taken and never
// answered, as when a slow server stops right after the trial. It holds its display number as an X server
// does (the lock file and the socket), and gives both up when it goes.

#include "framework/files/SystemCall.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class TrialOnlyXProxy {
public:
    // In front of the X server of `serverDisplay` (":M"); the first
    // connection reaches it `lateBy` after it came.
    TrialOnlyXProxy(const std::string& serverDisplay, std::chrono::milliseconds lateBy);
    ~TrialOnlyXProxy();
    TrialOnlyXProxy(const TrialOnlyXProxy&) = delete;
    TrialOnlyXProxy& operator=(const TrialOnlyXProxy&) = delete;

    // Empty when the proxy listens; otherwise why not.
    const std::string& failure() const noexcept { return failure_; }
    // ":N", for DISPLAY.
    const std::string& display() const noexcept { return display_; }
    // Connections passed through to the server (at most one), and held.
    int passedThrough() const noexcept { return passed_; }
    int held() const noexcept { return held_; }

private:
    bool claimDisplay();
    void serve();

    std::string serverSocket_;
    std::chrono::milliseconds lateBy_;
    std::string lockFile_, socketFile_, display_, failure_;
    fw::posix::Fd listener_, stopRead_, stopWrite_;
    std::atomic<int> passed_{0}, held_{0};
    std::thread thread_;
};

} // namespace testing_support
