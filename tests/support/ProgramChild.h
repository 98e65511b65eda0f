#pragma once
// The whole program run in a child process with one press of its window's
// button as soon as its event loop runs (tests/child/ProgramChildMain.cpp),
// on the start-up volume and application bundle of the test's sandbox. The
// program's code runs as in its executable, so that signals, a lost display
// and a second process act on a real process, while a test hook (the fault
// plan's held piece) paces its copy.

#include "harness/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class EngineSandbox;

struct ProgramChildOptions {
    // The copy's n-th piece of a large file is held, up to a minute; 0: none.
    int holdPiece = 0;
    // The hold ends once an entry is at this path; none: only a cancel ends it.
    std::filesystem::path release{};
    // Further environment changes ("DISPLAY=:5"); offscreen otherwise.
    std::vector<std::string> environment{};
    // Whether the window's button is pressed; without a press the program
    // runs until its window is closed.
    bool press = true;
    // What the child tells once it happens (told()): "loop" (its event loop
    // runs), "run" (the press's run is under way), "box" (a box of the run is
    // shown); empty: nothing.
    std::string tell{};
    // Whether the run's boxes are shown, waiting for an answer, rather than
    // recorded for messages().
    bool showBoxes = false;
};

class ProgramChild {
public:
    ProgramChild(const EngineSandbox& sandbox, const ProgramChildOptions& options);
    ~ProgramChild();
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;

    pid_t pid() const noexcept { return process_->pid(); }
    // The wait status once the child has ended within `limit`.
    std::optional<int> waitFor(std::chrono::milliseconds limit) { return process_->waitFor(limit); }
    // What the child told within `limit`; empty if nothing.
    std::string told(std::chrono::milliseconds limit);
    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> messages() const;
    // What the child wrote to standard error.
    const std::string& standardError() const noexcept { return process_->standardError(); }

private:
    std::filesystem::path messages_;
    int told_ = -1; // read end of the child's descriptor 3
    std::unique_ptr<harness::ChildProcess> process_;
};

// How a wait status reads: "exit status N" or "signal N".
std::string describeStatus(int status);

} // namespace testing_support
