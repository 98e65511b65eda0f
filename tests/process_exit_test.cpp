// The real executable, run as a person runs it: where it cannot show its
// window (no display, a server that is stopped, refuses the login or is
// full, stops answering after the trial connection, a platform Qt cannot
// start), it says why in one line and exits with
// status 1 within 5 s; on a real X server an
// exception, from start-up or from a press, is shown in a box that stays
// until it is answered, and the program then exits with status 1.

#include "harness/ChildProcess.h"
#include "harness/SanitizerOptions.h"
#include "harness/Xvfb.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TrialOnlyXProxy.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;
using harness::ChildProcess;

const std::string kInstaller = INSTALLER_EXECUTABLE;

std::string describe(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + (WCOREDUMP(status) ? " (core dumped)" : "");
    return "wait status " + std::to_string(status);
}

// A display number that no X server of this machine holds.
std::string unusedDisplay() {
    for (int n = 990;; --n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

// An X server made for one row of the start-up table, held in the state the
// row needs; it goes back to running before it is ended.
class ServerInState {
public:
    virtual ~ServerInState() = default;
    // DISPLAY and the like for the installer; empty with `failure` set when
    // the server could not be readied.
    virtual std::vector<std::string> environment() = 0;
    // After the run: what the row's state should have met and did not.
    virtual std::string unmet() const { return {}; }
    std::string failure;
};

// An Xvfb that accepts connections and never answers them: held with SIGSTOP.
class StoppedServer : public ServerInState {
public:
    std::vector<std::string> environment() override {
        if (!server_.failure().empty() || server_.serverPid() <= 0 ||
            ::kill(server_.serverPid(), SIGSTOP) != 0) {
            failure = "no X server to stop: " + server_.failure();
            return {};
        }
        stopped_ = true;
        return {"DISPLAY=" + server_.display()};
    }
    ~StoppedServer() override {
        if (stopped_)
            ::kill(server_.serverPid(), SIGCONT);
    }

private:
    harness::Xvfb server_;
    bool stopped_ = false;
};

// An Xvfb that answers the installer's trial connection late, 1.5 s into
// the start-up, and then stops answering: a proxy passes the first
// connection through and holds Qt's. The start-up still ends within 5 s of
// the process's start, not of the trial's end.
class ServerStoppingAfterTrial : public ServerInState {
public:
    std::vector<std::string> environment() override {
        if (!server_.failure().empty() || !proxy_.failure().empty()) {
            failure = server_.failure() + proxy_.failure();
            return {};
        }
        return {"DISPLAY=" + proxy_.display()};
    }
    std::string unmet() const override {
        if (proxy_.passedThrough() != 1 || proxy_.held() < 1)
            return "the proxy passed " + std::to_string(proxy_.passedThrough()) +
                   " connection(s) through and held " + std::to_string(proxy_.held()) +
                   "; the trial one should pass and Qt's be held";
        return {};
    }

private:
    harness::Xvfb server_;
    testing_support::TrialOnlyXProxy proxy_{server_.display(), 1500ms};
};

// An Xvfb that wants one cookie, and an authority file that holds another.
class RefusingServer : public ServerInState {
public:
    std::vector<std::string> environment() override {
        const std::string serverCookies = (folder_ / "server").string();
        const std::string ourCookies = (folder_ / "person").string();
        if (!harness::RunCommand(
                {"xauth", "-f", serverCookies, "add", ":0", ".", "0123456789abcdef0123456789abcdef"}))
            return fail("xauth could not write the server's cookie");
        server_ = std::make_unique<harness::Xvfb>(
            harness::XvfbOptions{.serverArguments = {"-auth", serverCookies}});
        if (!server_->failure().empty())
            return fail(server_->failure());
        if (!harness::RunCommand({"xauth", "-f", ourCookies, "add", server_->display(), ".",
                                  "fedcba9876543210fedcba9876543210"}))
            return fail("xauth could not write the wrong cookie");
        return {"DISPLAY=" + server_->display(), "XAUTHORITY=" + ourCookies};
    }

private:
    std::vector<std::string> fail(const std::string& why) {
        failure = why;
        return {};
    }
    testing_support::TempFolder folder_;
    std::unique_ptr<harness::Xvfb> server_;
};

// An Xvfb with room for 64 clients, every place taken by the test's own.
class FullServer : public ServerInState {
public:
    std::vector<std::string> environment() override {
        if (!server_.failure().empty()) {
            failure = server_.failure();
            return {};
        }
        for (int i = 0; i < 200; ++i) {
            xcb_connection_t* c = xcb_connect(server_.display().c_str(), nullptr);
            const bool refused = xcb_connection_has_error(c) != 0;
            clients_.emplace_back(c, &xcb_disconnect);
            if (refused)
                return {"DISPLAY=" + server_.display()};
        }
        failure = "the server took 200 clients and was not full";
        return {};
    }

private:
    harness::Xvfb server_{harness::XvfbOptions{.serverArguments = {"-maxclients", "64"}}};
    std::vector<std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>> clients_;
};

struct StartupCase {
    std::string name;
    std::vector<std::string> environment;
    std::function<std::unique_ptr<ServerInState>()> server; // none: no server of the row's own
    std::string saying; // what the one line says after "Unhandled RuntimeException: "
    std::vector<std::string> advice{}, notAdvice{};
};

// Every start-up that cannot show the window ends within 5 s in one line
// that names its cause, and exit status 1: never Qt's abort, never a hang.
TEST(ProcessExit, AStartUpThatCannotShowTheWindowSaysWhyInOneLineAndExitsWithStatusOne) {
    const std::string unreachable = unusedDisplay();
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const auto with = [&](std::vector<std::string> changes) {
        std::vector<std::string> all = noDisplay;
        all.insert(all.end(), changes.begin(), changes.end());
        return all;
    };
    const std::vector<StartupCase> cases = {
        {"no display", noDisplay, {}, "there is no display to show the window on", {"DISPLAY", "xvfb-run"}},
        {"no display on a Wayland desktop",
         with({"WAYLAND_DISPLAY=wayland-0"}),
         {},
         "there is no X display to show the window on",
         {"DISPLAY is not set"},
         {"WAYLAND_DISPLAY"}},
        {"a display that names no server",
         with({"DISPLAY=" + unreachable}),
         {},
         "the display " + unreachable + " cannot be reached",
         {"DISPLAY", "xvfb-run"}},
        {"a stopped X server",
         noDisplay,
         [] { return std::make_unique<StoppedServer>(); },
         "the X server of the display :",
         {"does not answer"}},
        {"a server that stops answering after the trial connection",
         noDisplay,
         [] { return std::make_unique<ServerStoppingAfterTrial>(); },
         "the X server of the display :",
         {"does not answer"}},
        {"a refused login",
         noDisplay,
         [] { return std::make_unique<RefusingServer>(); },
         "the X server of the display :",
         {"refused the login", "XAUTHORITY"}},
        {"a full server",
         noDisplay,
         [] { return std::make_unique<FullServer>(); },
         "the X server of the display :",
         {"takes no more clients", "Maximum number of clients"}},
        {"a malformed DISPLAY", with({"DISPLAY=nowhere:x"}), {}, "DISPLAY=nowhere:x is not a display name"},
        {"a platform without its plugin",
         with({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0"}),
         {},
         "Qt's Wayland platform (wayland) is not installed",
         {"QT_QPA_PLATFORM=xcb"}},
        {"Wayland, then an unreachable X display",
         with({"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=" + unreachable}),
         {},
         "Qt's Wayland platform (wayland) is not installed",
         {"the display " + unreachable + " cannot be reached"}},
        {"a bogus platform",
         with({"QT_QPA_PLATFORM=bogus"}),
         {},
         "Qt has no display platform \"bogus\"",
         {"xcb"}},
        {"a frame buffer that is not there",
         with({"QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0"}),
         {},
         "Qt could not start the display platform linuxfb"},
        {"a platform whose start fails inside Qt",
         with({"QT_QPA_PLATFORM=eglfs", "QT_QPA_EGLFS_INTEGRATION=none", "QT_QPA_EGLFS_FB=/nonexistent/fb0"}),
         {},
         "Qt could not start the display platform eglfs"},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> environment = c.environment;
        std::unique_ptr<ServerInState> server;
        if (c.server) {
            server = c.server();
            const std::vector<std::string> more = server->environment();
            if (!server->failure.empty()) {
                ADD_FAILURE() << "the row's X server could not be readied: " << server->failure;
                continue;
            }
            environment.insert(environment.end(), more.begin(), more.end());
        }
        testing_support::TempFolder volume;
        environment.push_back("STARTUP_VOLUME_ROOT=" + volume.path().string());
        environment.push_back(harness::SanitizerOptionsForX());
        const auto started = std::chrono::steady_clock::now();
        ChildProcess installer({kInstaller}, {.environment = environment});
        ASSERT_TRUE(installer.started());
        const std::optional<int> status = installer.waitFor(5s);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::cout << c.name << ": " << (status ? describe(*status) : "still running") << " after "
                  << took.count() << " ms: " << installer.standardError();
        ASSERT_TRUE(status) << "still running after 5 s";
        EXPECT_EQ(describe(*status), "exit status 1");

        const std::string& said = installer.standardError();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.rfind("Unhandled RuntimeException: " + c.saying, 0), 0u) << said;
        for (const std::string& advice : c.advice)
            EXPECT_NE(said.find(advice), std::string::npos) << advice << " in " << said;
        for (const std::string& advice : c.notAdvice)
            EXPECT_EQ(said.find(advice), std::string::npos) << advice << " in " << said;
        EXPECT_EQ(installer.standardOutput(), "");
        if (server) {
            EXPECT_EQ(server->unmet(), "");
        }
    }
}

// The installer on a real X server of the test's own, on a start-up volume
// that the case controls.
class OnAnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.failure().empty())
            GTEST_SKIP() << "no X server for this test: " << server.failure();
    }

    std::unique_ptr<ChildProcess> start(const std::filesystem::path& volume) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{kInstaller},
            harness::ChildOptions{.environment = {"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb",
                                                  "STARTUP_VOLUME_ROOT=" + volume.string(),
                                                  harness::SanitizerOptionsForX(), "WAYLAND_DISPLAY"}});
    }

    // A mapped window of the process, a dialog or not as asked, once there is
    // one; none if none comes within `limit` or the process ends.
    std::optional<std::string> awaitWindow(ChildProcess& p, bool dialog, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (const std::string& w : server.windowsOf(p.pid()))
                if (server.isDialog(w) == dialog)
                    return w;
            if (std::chrono::steady_clock::now() >= deadline || p.waitFor(100ms))
                return std::nullopt;
        }
    }

    // The box is on the screen, and it stays there while nobody answers;
    // answered with Return, it lets the program end with status 1.
    void expectTheBoxWaitsForAnAnswer(ChildProcess& installer) {
        const std::optional<std::string> box = awaitWindow(installer, true, 10s);
        ASSERT_TRUE(box) << "no message box was shown; the program "
                         << (installer.waitFor(0ms) ? "ended: " + describe(*installer.waitFor(0ms)) : "runs")
                         << "\n"
                         << installer.standardError();
        EXPECT_FALSE(installer.waitFor(1500ms)) << "the program ended with the box unanswered";
        const std::vector<std::string> windows = server.windowsOf(installer.pid());
        EXPECT_NE(std::find(windows.begin(), windows.end(), *box), windows.end()) << "the box went away";

        ASSERT_TRUE(server.tool({"xdotool", "windowfocus", "--sync", *box}));
        ASSERT_TRUE(server.tool({"xdotool", "key", "Return"}));
        const std::optional<int> status = installer.waitFor(10s);
        ASSERT_TRUE(status) << "the answered box did not let the program end";
        EXPECT_EQ(describe(*status), "exit status 1");
    }

    harness::Xvfb server;
    testing_support::TempFolder folder;
};

TEST_F(OnAnXServer, AnExceptionInStartUpIsShownUntilTheBoxIsAnswered) {
    // No start-up volume: the window's open event finds none and raises.
    const std::unique_ptr<ChildProcess> installer = start(folder / "no such volume");
    ASSERT_TRUE(installer->started());
    expectTheBoxWaitsForAnAnswer(*installer);
    EXPECT_NE(installer->standardError().find("Unhandled NilObjectException"), std::string::npos)
        << installer->standardError();
}

TEST_F(OnAnXServer, AnExceptionFromAPressIsShownUntilTheBoxIsAnswered) {
    const std::filesystem::path volume = folder / "volume";
    std::filesystem::create_directories(volume);
    const std::unique_ptr<ChildProcess> installer = start(volume);
    ASSERT_TRUE(installer->started());
    const std::optional<std::string> window = awaitWindow(*installer, false, 10s);
    ASSERT_TRUE(window) << "the installer window was not shown\n" << installer->standardError();

    // The volume goes; a click on the button (beside its word, inside its
    // rounded edge) starts a run that finds it gone.
    std::filesystem::remove_all(volume);
    ASSERT_TRUE(server.tool({"xdotool", "mousemove", "--sync", "--window", *window, "100", "225"}));
    // One click, one box: a press is never lost, not even one that comes the
    // instant the window is mapped.
    ASSERT_TRUE(server.tool({"xdotool", "click", "1"}));
    expectTheBoxWaitsForAnAnswer(*installer);
    EXPECT_NE(installer->standardError().find("Unhandled NilObjectException"), std::string::npos)
        << installer->standardError();
}

} // namespace
