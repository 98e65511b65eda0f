#pragma once
// A bound on a start that can wait for ever where nothing can interrupt it:
// Qt's own connection to an X server that stopped answering after the trial
// connection. Unless the watchdog is dismissed by its deadline, the process
// writes its one line and ends with exit status 1.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace fw {

class StartWatchdog {
public:
    // Watches from now until `deadline`; `line` is written, with its newline,
    // when the start has not ended by then.
    StartWatchdog(std::string line, std::chrono::steady_clock::time_point deadline);
    // The start has ended: the watchdog's thread stops waiting and is joined.
    ~StartWatchdog();
    StartWatchdog(const StartWatchdog&) = delete;
    StartWatchdog& operator=(const StartWatchdog&) = delete;

private:
    void watch(std::chrono::steady_clock::time_point deadline);

    const std::string line_;
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool startEnded_ = false;
    std::thread thread_;
};

// When the start-up must be over: within 5 s of the process's start, with
// room left to end it; at least a second from now, for a start that comes
// late in a process's life.
std::chrono::steady_clock::time_point StartUpDeadline();

} // namespace fw
