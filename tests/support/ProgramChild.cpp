#include "tests/support/ProgramChild.h"

#include "app/Program.h"
#include "framework/runtime/String.h"
#include "framework/ui/EventLoopTesting.h"
#include "framework/ui/MsgBox.h"
#include "harness/WaitFor.h"
#include "tests/support/PressButton.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ProgramChild::ProgramChild(const ProgramChildOptions& options) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    pid_ = ::fork();
    if (pid_ != 0) {
        ::close(ends[1]);
        messages_ = ends[0];
        return;
    }
    ::close(ends[0]);
    const int out = ends[1];
    for (const std::string& variable : options.environment) {
        const std::size_t equals = variable.find('=');
        ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    if (options.beforeStart)
        options.beforeStart();
    fw::SetMsgBoxRecorderForTesting([out](const fw::String& text) {
        const std::string line = text.str() + "\n";
        (void)!::write(out, line.data(), line.size());
    });
    fw::SetEventLoopIdleHookForTesting([&options] {
        if (options.beforePress)
            options.beforePress();
        pressTheButton();
        fw::CloseAllWindows();
    });
    ::_exit(programMain());
}

ProgramChild::~ProgramChild() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (messages_ >= 0)
        ::close(messages_);
}

std::optional<int> ProgramChild::waitFor(std::chrono::milliseconds limit) {
    if (!status_ && pid_ > 0)
        harness::WaitFor(
            [this] {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_)
                    status_ = status;
                return status_.has_value();
            },
            limit, std::chrono::milliseconds(5));
    return status_;
}

std::vector<std::string> ProgramChild::messages() {
    std::string all;
    char buffer[4096];
    const int flags = ::fcntl(messages_, F_GETFL);
    ::fcntl(messages_, F_SETFL, flags | O_NONBLOCK);
    for (ssize_t n; (n = ::read(messages_, buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(all.substr(at, end - at));
    return lines;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

} // namespace testing_support
