#pragma once
// A real X server of the caller's own: Xvfb on a display number it picks
// free itself (whoever else runs an X server), optionally with a window
// manager on it; both ended, by their own process ids, when their owner
// goes. What the X client tools tell of it (windows of a process, their
// kind) is read here too.

#include "harness/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harness {

struct XvfbOptions {
    std::string screen = "1024x768x24";
    // Where the server's and the window manager's output go (xvfb.log,
    // <window manager>.log); nowhere when empty.
    std::filesystem::path logFolder{};
    // A window manager's command ({"openbox", "--sm-disable"}, say), started
    // on the server and waited for until it has taken the display; none
    // when empty.
    std::vector<std::string> windowManager{};
    // The window manager's environment changes (DISPLAY is set for it).
    std::vector<std::string> windowManagerEnvironment{};
    // More arguments for the server (-auth FILE, -maxclients N, ...).
    std::vector<std::string> serverArguments{};
};

class Xvfb {
public:
    explicit Xvfb(const XvfbOptions& options = {});
    ~Xvfb(); // the window manager first, then the server
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Empty when the server (and the window manager, if asked for) runs;
    // otherwise why not.
    const std::string& failure() const noexcept { return failure_; }
    // ":N", for DISPLAY.
    const std::string& display() const noexcept { return display_; }
    // The server's process id, for a test that takes the server away; -1
    // when it did not start.
    pid_t serverPid() const noexcept { return server_ ? server_->pid() : -1; }

    // An X client tool's output for this display; none if the tool failed.
    std::optional<std::string> tool(const std::vector<std::string>& argv) const;
    // The mapped top-level windows of a process, by id.
    std::vector<std::string> windowsOf(int pid) const;
    // Whether the window is a dialog (by the type its client gave it).
    bool isDialog(const std::string& window) const;

private:
    void startServer(const XvfbOptions& options);
    void startWindowManager(const XvfbOptions& options);

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::string display_;
    std::string failure_;
};

} // namespace harness
