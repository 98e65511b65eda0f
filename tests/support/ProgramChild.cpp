/*
 * Starts the program's test executable as a child process, with its settings passed as environment
 * variables. It gives the test the child's pid, wait status and standard error, a line told over
 * descriptor 3, and the message lines written to a file of the child's own.
 */
#include "tests/support/ProgramChild.h"

#include "framework/files/FolderItem.h"
#include "harness/SanitizerOptions.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Numbers the children started by this process, 1 for the first, so each child gets its own
// messages file.
std::atomic<int> childrenStarted{0};

} // namespace

ProgramChild::ProgramChild(const EngineSandbox& sandbox, const ProgramChildOptions& options)
    : messages_(sandbox.applicationFolder() / ("messages-" + std::to_string(++childrenStarted))) {
    int told[2] = {-1, -1};
    // A pipe exists only when a tell is asked for; without one, or if pipe2 fails, told() gives an
    // empty string.
    if (!options.tell.empty() && ::pipe2(told, O_CLOEXEC) == 0)
        told_ = told[0];
    // The messages variable is empty when boxes are to be shown, so no messages file is named.
    std::vector<std::string> environment = {
        "QT_QPA_PLATFORM=offscreen",
        harness::SanitizerOptionsForX(),
        "STARTUP_VOLUME_ROOT=" + sandbox.volume().string(),
        "PROGRAM_CHILD_APPLICATION_FILE=" + fw::ApplicationFile().string(),
        "PROGRAM_CHILD_HOLD_PIECE=" + std::to_string(options.holdPiece),
        "PROGRAM_CHILD_RELEASE=" + options.release.string(),
        "PROGRAM_CHILD_MESSAGES=" + (options.showBoxes ? std::string() : messages_.string()),
        "PROGRAM_CHILD_TELL=" + options.tell,
    };
    // The child sees PROGRAM_CHILD_NO_PRESS=1 only when no press is asked for; with a press, the
    // entry carries just the name.
    environment.push_back(options.press ? "PROGRAM_CHILD_NO_PRESS" : "PROGRAM_CHILD_NO_PRESS=1");
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    process_ = std::make_unique<harness::ChildProcess>(
        std::vector<std::string>{PROGRAM_CHILD_EXECUTABLE},
        harness::ChildOptions{.environment = environment, .descriptor3 = told[1]});
    // The parent closes its copy of the write end, so the read end sees end of file once the
    // child's copy closes.
    if (told[1] >= 0)
        ::close(told[1]);
}

ProgramChild::~ProgramChild() {
    process_.reset();
    if (told_ >= 0)
        ::close(told_);
}

std::string ProgramChild::told(std::chrono::milliseconds limit) {
    return told_ >= 0 ? harness::ReadLine(told_, limit) : std::string();
}

std::vector<std::string> ProgramChild::messages() const {
    std::vector<std::string> lines;
    std::ifstream in(messages_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Example: a child killed by SIGKILL reads "signal 9", and a clean exit reads "exit status 0". Any
// other status is given as its raw number.
std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

} // namespace testing_support
