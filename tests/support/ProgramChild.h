#pragma once
// The whole program (programMain) run in a forked child of the test, on the
// sandbox the test laid out, with one press of the window's button as soon
// as the event loop runs; the window is closed after the run. The program's
// code runs in-process, so that a test hook (the fault plan's held piece) can
// pace its copy, while signals, a lost display and a second process act on a
// real process. Fork before this process makes a GUI application.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

struct ProgramChildOptions {
    // Set in the child's environment ("NAME=value") before the program starts.
    std::vector<std::string> environment{};
    // Run in the child before the program starts (a fault plan, say).
    std::function<void()> beforeStart{};
    // Run in the child once the event loop runs, just before the press
    // (timers that watch the run, say).
    std::function<void()> beforePress{};
};

class ProgramChild {
public:
    explicit ProgramChild(const ProgramChildOptions& options);
    ~ProgramChild(); // kills the child (SIGKILL) if it still runs, and reaps it
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;

    pid_t pid() const noexcept { return pid_; }
    // The wait status once the child has ended within `limit`.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    // The texts of the message boxes the child showed, in order; complete
    // once it has ended.
    std::vector<std::string> messages();

private:
    pid_t pid_ = -1;
    int messages_ = -1; // read end of the child's pipe
    std::optional<int> status_;
};

// How a wait status reads: "exit status N" or "signal N".
std::string describeStatus(int status);

} // namespace testing_support
