#include "framework/ui/StartWatchdog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <time.h>
#include <unistd.h>

namespace fw {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartUpLimit = 4500ms;
constexpr auto kLeastTimeToStart = 1s;

// How long ago the process started, from the kernel's record of it (which
// counts the loading of the libraries, before any code of ours runs); zero
// when it cannot be read.
std::chrono::milliseconds processAge() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    // The command's name, in parentheses, may hold spaces: the fields are
    // read from the one after its closing parenthesis (the third, the
    // process's state) to the start time, the 22nd.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return 0ms;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string skipped;
    for (int field = 3; field < 22; ++field)
        fields >> skipped;
    double startTicks = 0;
    if (!(fields >> startTicks))
        return 0ms;
    timespec sinceBoot{};
    if (::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return 0ms;
    const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
    const double age = static_cast<double>(sinceBoot.tv_sec) + static_cast<double>(sinceBoot.tv_nsec) / 1e9 -
                       startTicks / ticksPerSecond;
    return std::chrono::milliseconds(static_cast<long long>(std::max(age, 0.0) * 1000));
}

} // namespace

std::chrono::steady_clock::time_point StartUpDeadline() {
    const auto now = std::chrono::steady_clock::now();
    return std::max(now - processAge() + kStartUpLimit, now + kLeastTimeToStart);
}

StartWatchdog::StartWatchdog(std::string line, std::chrono::steady_clock::time_point deadline)
    : line_(std::move(line) + '\n') {
    try {
        thread_ = std::thread([this, deadline] { watch(deadline); });
    } catch (const std::system_error&) {
        // No thread to spare (memory runs out): the start goes on unwatched,
        // as it did before the trial connection proved the server answers.
    }
}

StartWatchdog::~StartWatchdog() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        startEnded_ = true;
    }
    dismissed_.notify_one();
    thread_.join();
}

void StartWatchdog::watch(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (dismissed_.wait_until(lock, deadline, [this] { return startEnded_; }))
        return;
    // The start's thread is stuck inside Qt, which may hold its own locks and
    // the standard streams'; nothing of Qt's or of stdio's is safe to touch
    // here. So the line goes straight to the descriptor (a line this short in
    // one piece) and _Exit ends the process without exit handlers or
    // destructors, which would reach into Qt. There is nothing of the
    // program's to shut down yet: its application object comes after Qt's start.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line_.data(), line_.size());
    std::_Exit(1);
}

} // namespace fw
