// The installer and the person's attention, on a real X server (Xvfb): the
// real executable under each window manager of the desktops' table keeps
// its message box from taking the keyboard while the person works in
// another program, asks for attention instead and gives the box the focus
// when they come back; it shows the busy cursor during a long run and the
// pointing hand after it; and without a window manager a close request made
// just as a run ends is never lost.

#include "harness/ChildProcess.h"
#include "harness/WaitFor.h"
#include "harness/Xvfb.h"
#include "tests/desktop/BareDisplay.h"
#include "tests/desktop/Desktops.h"
#include "tests/desktop/InstallerBundle.h"
#include "tests/desktop/InstallerWindow.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::CursorImage;
using desktop::DesktopRow;
using desktop::kButtonCentreX;
using desktop::kButtonCentreY;
using desktop::kNoWindow;
using desktop::WindowId;
using desktop::XSession;

// Enough font files that the copy, each file flushed, takes seconds.
constexpr int kLongRunFonts = 10000;
constexpr std::size_t kFontBytes = 16 * 1024;
// The urgency bit of WM_HINTS' flags (Xutil's XUrgencyHint).
constexpr unsigned long kUrgencyHint = 1ul << 8;

// The id a tool prints, as a window id; kNoWindow for none.
WindowId windowIn(const std::optional<std::string>& printed) {
    return printed && !printed->empty() ? std::stoul(*printed) : kNoWindow;
}

class Attention : public testing::TestWithParam<DesktopRow> {
protected:
    static void TearDownTestSuite() { desktop::StopDesktops(); }

    void SetUp() override {
        const desktop::RunningDesktop& d = desktop::DesktopOf(GetParam());
        if (!d.session)
            GTEST_SKIP() << GetParam().name << ": " << d.whyNot;
        session_ = d.session.get();
        hands_ = d.hands;
        busy_ = d.busy;
        ASSERT_FALSE(busy_.pixels.empty());
        fs::create_directories(volume() / "Library" / "Keyboard Layouts");
        fs::create_directories(volume() / "Library" / "Fonts");
    }
    void TearDown() override {
        other_.reset();
        installer_.reset();
        if (HasFailure() && fs::exists(log()))
            std::cout << "installer's output:\n" << testing_support::readFile(log()) << "\n";
    }

    fs::path volume() const { return folder_ / "volume"; }
    fs::path log() const { return folder_ / "installer.log"; }

    // The installer, with a long copy to make unless `shortRun`, its window shown.
    void startLongRun(bool shortRun = false) {
        const fs::path executable = desktop::MakeInstallerBundle(folder_ / "Quorvan Keyboard Installer.app",
                                                                 shortRun ? 0 : kLongRunFonts, kFontBytes);
        installer_ = std::make_unique<harness::ChildProcess>(
            std::vector<std::string>{executable.string()},
            harness::ChildOptions{.environment =
                                      desktop::InstallerEnvironment(session_->environment(), volume()),
                                  .output = harness::ChildOptions::Output::ToFile,
                                  .file = log()});
        ASSERT_TRUE(installer_->started());
        window_ = awaitClient(*installer_, false, 30s);
        ASSERT_NE(window_, kNoWindow) << "the installer's window did not appear";
        ASSERT_TRUE(desktop::AwaitWindowSettled(*session_, window_, 10s))
            << "the window was not drawn, or the installer did not answer";
    }

    // A viewable window of the process, a dialog (transient) or not.
    WindowId awaitClient(harness::ChildProcess& p, bool dialog, std::chrono::milliseconds limit) const {
        WindowId found = kNoWindow;
        harness::WaitFor(
            [&] {
                for (WindowId w : session_->clientsOf(p.pid()))
                    if ((session_->transientFor(w) != kNoWindow) == dialog && session_->viewable(w)) {
                        found = w;
                        return true;
                    }
                return false;
            },
            limit);
        return found;
    }

    void moveToButton() const {
        const desktop::Box c = session_->placeOf(window_);
        session_->movePointer(c.left + kButtonCentreX, c.top + kButtonCentreY);
    }
    void moveOutside() const {
        const desktop::Box frame = session_->frameOf(window_);
        session_->movePointer(std::max(frame.left - 40, 2), frame.centreY());
    }
    void pressTheButton() const {
        moveToButton();
        ASSERT_TRUE(session_->input({"click", "1"}));
    }
    bool runUnderWay() const {
        return !fs::is_empty(volume() / "Library" / "Keyboard Layouts") ||
               !fs::is_empty(volume() / "Library" / "Fonts");
    }

    WindowId activeWindow() const {
        return windowIn(harness::RunCommand({"xdotool", "getactivewindow"}, session_->environment()));
    }
    // Whether the window asks for attention: the urgency hint of its
    // WM_HINTS, or the window manager's state for it (what Qt asks for).
    bool asksForAttention(WindowId w) const {
        return session_->hasState(w, "_NET_WM_STATE_DEMANDS_ATTENTION") || urgencyHint(w);
    }
    bool urgencyHint(WindowId w) const {
        const std::optional<std::string> hints =
            harness::RunCommand({"xprop", "-id", std::to_string(w), "-f", "WM_HINTS", "32c", "WM_HINTS"},
                                session_->environment());
        const std::size_t values = hints ? hints->find(" = ") : std::string::npos;
        return values != std::string::npos && (std::stoul(hints->substr(values + 3)) & kUrgencyHint) != 0;
    }
    bool showsPointingHand() const {
        return std::find(hands_.begin(), hands_.end(), session_->cursor()) != hands_.end();
    }

    XSession* session_ = nullptr;
    std::vector<CursorImage> hands_;
    CursorImage busy_;

    testing_support::TempFolder folder_;
    std::unique_ptr<harness::ChildProcess> installer_, other_;
    WindowId window_ = kNoWindow;
};

// The person switches to another program during a long run: the box that
// reports the run shows over the installer's window without taking the
// focus, the installer asks for attention, and the box has the focus as
// soon as the person activates the installer.
TEST_P(Attention, ABoxThatComesWhileAnotherProgramIsActiveWaitsForThePersonToComeBack) {
    startLongRun();
    other_ = std::make_unique<harness::ChildProcess>(
        std::vector<std::string>{"xmessage", "another program"},
        harness::ChildOptions{.environment = session_->environment()});
    ASSERT_TRUE(other_->started()) << "xmessage (x11-utils) is needed";
    // xmessage names no process id on its window; it is found by its class.
    const WindowId other = windowIn(harness::RunCommand(
        {"xdotool", "search", "--sync", "--onlyvisible", "--class", "xmessage"}, session_->environment()));
    ASSERT_NE(other, kNoWindow) << "the other program's window did not appear";

    pressTheButton();
    ASSERT_TRUE(harness::WaitFor([&] { return runUnderWay(); }, 20s)) << "the run did not start";
    ASSERT_TRUE(session_->input({"windowactivate", "--sync", std::to_string(other)}));
    ASSERT_EQ(activeWindow(), other);

    const WindowId box = awaitClient(*installer_, true, 60s);
    ASSERT_NE(box, kNoWindow) << "the run did not report";
    EXPECT_EQ(session_->transientFor(box), window_) << "the box belongs to the installer's window";
    // The box may take the focus a moment after it is mapped, if it takes it.
    const bool tookFocus = harness::WaitFor([&] { return activeWindow() != other; }, 1500ms);
    const WindowId active = activeWindow();
    std::cout << "active window once the box came: "
              << (active == other     ? "the other program's"
                  : active == box     ? "the box"
                  : active == window_ ? "the installer's"
                                      : std::to_string(active))
              << "\n";
    // Each window manager keeps a transient box over its window; whether the
    // box, or the window with it, floats over the other program is its own
    // choice, as the keyboard stays with that program.
    std::cout << "stacked over the other program: the box "
              << (session_->stackedAbove(box, other) ? "yes" : "no") << ", the installer's window "
              << (session_->stackedAbove(window_, other) ? "yes" : "no") << "\n";
    EXPECT_FALSE(tookFocus) << "the box took the focus from the other program";
    EXPECT_TRUE(harness::WaitFor([&] { return asksForAttention(window_); }, 3s))
        << "the installer does not ask for attention";
    std::cout << "attention asked by: " << (urgencyHint(window_) ? "the urgency hint " : "")
              << (session_->hasState(window_, "_NET_WM_STATE_DEMANDS_ATTENTION")
                      ? "the window manager's state"
                      : "")
              << "\n";

    ASSERT_TRUE(session_->input({"windowactivate", std::to_string(window_)}));
    EXPECT_TRUE(harness::WaitFor([&] { return activeWindow() == box; }, 5s))
        << "the box did not take the focus when the person came back; active: " << activeWindow();
}

// During a run that lasts, the server shows the busy cursor over the window,
// before the run's box comes, and the box of the installer that stayed
// active takes the focus; once it is answered the pointing hand is back
// over the button.
TEST_P(Attention, ALongRunShowsTheBusyCursorAndThePointingHandComesBackAfterItsBox) {
    startLongRun();
    pressTheButton();
    ASSERT_TRUE(harness::WaitFor([&] { return runUnderWay(); }, 20s)) << "the run did not start";
    const auto pressed = std::chrono::steady_clock::now();
    const bool busy = harness::WaitFor([&] { return session_->cursor() == busy_; }, 10s);
    std::cout << "busy cursor " << (busy ? "seen" : "not seen") << " after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       pressed)
                     .count()
              << " ms\n";
    const bool boxYet = awaitClient(*installer_, true, 0ms) != kNoWindow;
    EXPECT_TRUE(busy) << "no busy cursor during the run";
    EXPECT_FALSE(boxYet) << "the run was over before the busy cursor could be seen";

    const WindowId box = awaitClient(*installer_, true, 60s);
    ASSERT_NE(box, kNoWindow) << "the run did not report";
    std::cout << "the run's box came after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       pressed)
                     .count()
              << " ms\n";
    EXPECT_NE(session_->cursor(), busy_) << "the busy cursor stays over the box";
    // The person stayed with the installer: the box takes the keyboard.
    EXPECT_TRUE(harness::WaitFor([&] { return activeWindow() == box; }, 5s))
        << "the box of the active installer did not take the focus; active: " << activeWindow();
    session_->requestClose(box);
    ASSERT_TRUE(harness::WaitFor([&] { return !session_->viewable(box); }, 10s));
    moveOutside();
    moveToButton();
    EXPECT_TRUE(harness::WaitFor([&] { return showsPointingHand(); }, 5s)) << "the hand did not come back";
    EXPECT_NE(session_->cursor(), busy_);
}

// The report of an exception is the message boxes' dialog: it belongs to
// the installer's window, its title is blank (nothing for a frame to cut
// short), and it asks for a close button only.
TEST_P(Attention, TheExceptionReportIsTheDialogOfTheWindowThatMessageBoxesAre) {
    startLongRun(true);
    // The volume goes; the press's run finds it gone and raises.
    fs::remove_all(volume());
    pressTheButton();
    const WindowId box = awaitClient(*installer_, true, 30s);
    ASSERT_NE(box, kNoWindow) << "no report box, or one that belongs to no window";
    EXPECT_EQ(session_->transientFor(box), window_);
    EXPECT_EQ(session_->title(box).find_first_not_of(' '), std::string::npos) << session_->title(box);
    // The Motif hints' functions, then decorations: a close, no minimize or maximize.
    constexpr unsigned long kAll = 1, kMinimize = 8, kMaximize = 16, kClose = 32;
    constexpr unsigned long kAllDecorations = 1, kMinimizeButton = 32, kMaximizeButton = 64;
    const std::vector<unsigned long> motif = session_->motifHints(box);
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[1] & (kAll | kMinimize | kMaximize), 0u) << motif[1];
    EXPECT_NE(motif[1] & kClose, 0u) << motif[1];
    EXPECT_EQ(motif[2] & (kAllDecorations | kMinimizeButton | kMaximizeButton), 0u) << motif[2];
    session_->requestClose(box);
    const std::optional<int> status = installer_->waitFor(15s);
    ASSERT_TRUE(status) << "the answered report did not let the program end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Attention, testing::ValuesIn(desktop::Desktops()), desktop::RowName);

// Without a window manager: the installer's top-level windows are the
// root's children, and a close request is the client message a window
// manager would send, sent by the test itself.
class NoWindowManager : public testing::Test {
protected:
    void SetUp() override {
        if (!server_.failure().empty())
            GTEST_SKIP() << "no X server: " << server_.failure();
        if (!harness::OnPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        display_ = std::make_unique<desktop::BareDisplay>(server_.display());
        ASSERT_TRUE(display_->open());
        executable_ = desktop::MakeInstallerBundle(folder_ / "Quorvan Keyboard Installer.app");
        fs::create_directories(volume() / "Library" / "Keyboard Layouts");
        fs::create_directories(volume() / "Library" / "Fonts");
    }
    fs::path volume() const { return folder_ / "volume"; }
    std::vector<std::string> environment() const {
        return {"DISPLAY=" + server_.display(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY",
                "HOME=" + folder_.path().string()};
    }

    WindowId awaitWindow(pid_t pid, bool dialog) const {
        WindowId w = kNoWindow;
        harness::WaitFor([&] { return (w = display_->shownWindow(pid, dialog)) != kNoWindow; }, 30s);
        return w;
    }

    harness::Xvfb server_;
    testing_support::TempFolder folder_;
    fs::path executable_;
    std::unique_ptr<desktop::BareDisplay> display_;
};

// Each time: a press, its run's box answered, and the window's close
// requested around the run's end (before its box, with the box's answer by
// a close or by Return, or the moment the box is gone); the installer must
// end without any more input.
TEST_F(NoWindowManager, ACloseRequestedJustAsARunEndsIsNeverLost) {
    constexpr int kTries = 50;
    int lost = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        harness::ChildProcess installer(
            {executable_.string()}, {.environment = desktop::InstallerEnvironment(environment(), volume()),
                                     .output = harness::ChildOptions::Output::ToFile,
                                     .file = folder_ / "installer.log"});
        ASSERT_TRUE(installer.started());
        const WindowId window = awaitWindow(installer.pid(), false);
        ASSERT_NE(window, kNoWindow) << "the installer's window did not appear";
        ASSERT_TRUE(harness::RunCommand({"xdotool", "mousemove", "--window", std::to_string(window),
                                         std::to_string(kButtonCentreX), std::to_string(kButtonCentreY),
                                         "click", "1"},
                                        environment()));
        if (attempt % 5 == 3) // the window's close as the run ends, before its box
            display_->requestClose(window);
        const WindowId box = awaitWindow(installer.pid(), true);
        ASSERT_NE(box, kNoWindow) << "the run did not report";
        switch (attempt % 5) {
        case 0: // the window's close first, the box's right behind it
            display_->requestClose(window);
            display_->requestClose(box);
            break;
        case 1: // the box's close, the window's right behind it
            display_->requestClose(box);
            display_->requestClose(window);
            break;
        case 3:
            display_->requestClose(box);
            break;
        case 4: // the box answered with Return, the window's close right behind
            ASSERT_TRUE(harness::RunCommand(
                {"xdotool", "windowfocus", "--sync", std::to_string(box), "key", "Return"}, environment()));
            display_->requestClose(window);
            break;
        default: // the window's close once the box has gone
            display_->requestClose(box);
            ASSERT_TRUE(harness::WaitFor([&] { return !display_->viewable(box); }, 10s, 0ms));
            display_->requestClose(window);
        }
        const std::optional<int> status = installer.waitFor(5s);
        if (!status) {
            ++lost;
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    }
    std::cout << "close requests lost: " << lost << " of " << kTries << "\n";
    EXPECT_EQ(lost, 0);
}

} // namespace
