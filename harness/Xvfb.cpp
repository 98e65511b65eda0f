/*
 * Starts Xvfb with -displayfd, so the server picks a free display itself and reports its number
 * through descriptor 3. When asked for, it then starts a window manager and waits until the
 * manager sets the supporting-WM check on the root window. Any failing step leaves its reason in
 * failure_ and stops the later steps. Both children are held in unique_ptrs and reset in the
 * destructor, window manager first. X client tools are run with DISPLAY set to this server.
 */
#include "harness/Xvfb.h"

#include "harness/WaitFor.h"

#include <chrono>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace harness {
namespace {

constexpr std::chrono::seconds kStartLimit(20);

// Output to `log` in the folder, or nowhere without one.
ChildOptions outputTo(const std::filesystem::path& folder, const std::string& log) {
    ChildOptions options;
    options.output = ChildOptions::Output::ToFile;
    if (!folder.empty())
        options.file = folder / log;
    return options;
}

std::string seeLog(const std::filesystem::path& folder, const std::string& log) {
    return folder.empty() ? "" : " (see " + (folder / log).string() + ")";
}

} // namespace

Xvfb::Xvfb(const XvfbOptions& options) {
    startServer(options);
    if (failure_.empty() && !options.windowManager.empty())
        startWindowManager(options);
}

Xvfb::~Xvfb() {
    windowManager_.reset();
    // Asked to end rather than killed, so that it removes its socket and lock file.
    server_.reset();
}

void Xvfb::startServer(const XvfbOptions& options) {
    if (!OnPath("Xvfb")) {
        failure_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = "no pipe for Xvfb's display number";
        return;
    }
    // The server's descriptor 3 carries the display number it chose, in a
    // line it writes once it accepts clients.
    ChildOptions spawn = outputTo(options.logFolder, "xvfb.log");
    // The write end becomes the server's descriptor 3, which matches "-displayfd 3".
    spawn.descriptor3 = ends[1];
    std::vector<std::string> argv{"Xvfb",         "-displayfd", "3",   "-screen", "0",
                                  options.screen, "-nolisten",  "tcp", "-noreset"};
    argv.insert(argv.end(), options.serverArguments.begin(), options.serverArguments.end());
    server_ = std::make_unique<ChildProcess>(argv, spawn);
    // The parent's copy of the write end is closed, so the server holds the pipe's only writer.
    close(ends[1]);
    // A server that did not start is not read from; the empty number leads to the failure below.
    const std::string number = server_->started() ? ReadLine(ends[0], kStartLimit) : "";
    close(ends[0]);
    if (number.empty()) {
        failure_ = "Xvfb named no display within " + std::to_string(kStartLimit.count()) + " s" +
                   seeLog(options.logFolder, "xvfb.log");
        return;
    }
    // A number read as "1" gives ":1".
    display_ = ":" + number;
}

void Xvfb::startWindowManager(const XvfbOptions& options) {
    const std::string& name = options.windowManager.front();
    if (!OnPath(name)) {
        failure_ = name + " is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    const std::string log = name + ".log";
    ChildOptions spawn = outputTo(options.logFolder, log);
    spawn.environment = options.windowManagerEnvironment;
    // DISPLAY is appended after the caller's environment changes.
    spawn.environment.push_back("DISPLAY=" + display_);
    windowManager_ = std::make_unique<ChildProcess>(options.windowManager, spawn);
    // A window manager names its check window on the root once it manages it.
    const auto managing = [&] {
        const std::optional<std::string> check = tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        return check && check->find("window id") != std::string::npos;
    };
    // The check runs with kStartLimit and a 50 ms step; a manager that did not start fails without
    // being waited for.
    if (!windowManager_->started() || !WaitFor(managing, kStartLimit, std::chrono::milliseconds(50)))
        failure_ = name + " did not take the display" + seeLog(options.logFolder, log);
}

std::optional<std::string> Xvfb::tool(const std::vector<std::string>& argv) const {
    return RunCommand(argv, {"DISPLAY=" + display_});
}

std::vector<std::string> Xvfb::windowsOf(int pid) const {
    std::vector<std::string> windows;
    const std::optional<std::string> found =
        tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    // A failed tool is read as empty output, which gives no windows.
    std::istringstream lines(found.value_or(""));
    for (std::string id; std::getline(lines, id);)
        if (!id.empty())
            windows.push_back(id);
    return windows;
}

bool Xvfb::isDialog(const std::string& window) const {
    const std::optional<std::string> type = tool({"xprop", "-id", window, "_NET_WM_WINDOW_TYPE"});
    return type && type->find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos;
}

} // namespace harness
