// The installer as a person meets it on a real desktop: the real executable
// on an X server of the test's own (Xvfb) under each window manager of a
// table (openbox, xfwm4, metacity, and openbox with the system's cursor
// theme), driven with real pointer moves, clicks and keys. It checks what
// only a real window system shows: the window stays mapped while the pointer
// crosses the button, the server shows the pointing hand, every press runs
// the engine once, the frame's buttons, message boxes that belong to the
// window, input during a long copy, and a close during one.

#include "harness/ChildProcess.h"
#include "harness/WaitFor.h"
#include "tests/desktop/Desktops.h"
#include "tests/desktop/InstallerBundle.h"
#include "tests/desktop/InstallerWindow.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::Box;
using desktop::CursorImage;
using desktop::DesktopRow;
using desktop::kButtonCentreX;
using desktop::kButtonCentreY;
using desktop::kButtonLeft;
using desktop::kButtonWidth;
using desktop::kNoWindow;
using desktop::WindowId;
using desktop::XSession;

constexpr const char* kBundle = "Quorvan Keyboard Installer.app";

// Bits of the Motif window manager hints: functions, then decorations.
constexpr unsigned long kMotifAllFunctions = 1, kMotifMinimize = 8, kMotifMaximize = 16, kMotifClose = 32;
constexpr unsigned long kMotifAllDecorations = 1, kMotifMinimizeButton = 32, kMotifMaximizeButton = 64;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Enough fonts that the copy, each file flushed, takes a while.
constexpr int kLongCopyFonts = 3000;

// The centre of a box of `size` centred on `centre`, once kept whole on a
// screen of `screen`.
int centreKeptOnScreen(int centre, int size, int screen) {
    return std::clamp(centre - size / 2, 0, std::max(screen - size, 0)) + size / 2;
}

// Whether the process is stopped (by SIGSTOP).
bool stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto state = line.rfind(") ");
    return state != std::string::npos && state + 2 < line.size() && line[state + 2] == 'T';
}

class Desktop : public testing::TestWithParam<DesktopRow> {
protected:
    static void TearDownTestSuite() { desktop::StopDesktops(); }

    void SetUp() override {
        const desktop::RunningDesktop& d = desktop::DesktopOf(GetParam());
        if (!d.session)
            GTEST_SKIP() << GetParam().name << ": " << d.whyNot;
        session_ = d.session.get();
        hands_ = d.hands;
        arrow_ = d.arrow;
        for (const CursorImage& hand : hands_) {
            ASSERT_FALSE(hand.pixels.empty());
            ASSERT_NE(hand, arrow_);
        }
        fs::create_directories(volume() / "Library" / "Keyboard Layouts");
        fs::create_directories(volume() / "Library" / "Fonts");
    }

    void TearDown() override {
        installer_.reset();
        if (HasFailure() && fs::exists(log()))
            std::cout << "installer's output:\n" << testing_support::readFile(log()) << "\n";
    }

    fs::path volume() const { return folder_ / "volume"; }
    fs::path log() const { return folder_ / "installer.log"; }
    fs::path installedFonts() const { return volume() / "Library" / "Fonts" / "Quorvan Tamil Fonts"; }
    bool installed() const {
        return fs::exists(volume() / "Library" / "Keyboard Layouts" / "Skelvanta.bundle");
    }

    // An application bundle of the test's own, with `extraFonts` more font
    // files of `fontBytes` each.
    void makeBundle(int extraFonts = 0, std::size_t fontBytes = 0) {
        executable_ = desktop::MakeInstallerBundle(folder_ / kBundle, extraFonts, fontBytes);
    }

    // Starts the installer and waits until its window is shown, drawn and
    // settled; from then on the test hears of every unmapping of it.
    void start() {
        if (executable_.empty())
            makeBundle();
        installer_ = std::make_unique<harness::ChildProcess>(
            std::vector<std::string>{executable_.string()},
            harness::ChildOptions{.environment =
                                      desktop::InstallerEnvironment(session_->environment(), volume()),
                                  .output = harness::ChildOptions::Output::ToFile,
                                  .file = log()});
        ASSERT_TRUE(installer_->started());
        ASSERT_TRUE(harness::WaitFor(
            [&] {
                for (WindowId w : session_->clientsOf(installer_->pid()))
                    if (session_->transientFor(w) == kNoWindow && session_->viewable(w)) {
                        window_ = w;
                        return true;
                    }
                return false;
            },
            30s))
            << "the installer's window did not appear";
        session_->watch(window_);
        ASSERT_TRUE(desktop::AwaitWindowSettled(*session_, window_, 10s))
            << "the window was not drawn, or the installer did not answer";
        unmaps();
    }

    // Starts the installer on a bundle with many fonts, presses the button,
    // and waits until the copy has begun.
    void startALongRun() {
        makeBundle(kLongCopyFonts, 32 * 1024);
        start();
        moveToButton();
        ASSERT_TRUE(session_->input({"click", "1"}));
        const fs::path library = volume() / "Library";
        ASSERT_TRUE(harness::WaitFor(
            [&] { return !fs::is_empty(library / "Keyboard Layouts") || !fs::is_empty(library / "Fonts"); },
            20s))
            << "the run did not start";
    }
    bool longRunOver() const {
        return fs::exists(installedFonts() / ("Extra " + std::to_string(kLongCopyFonts - 1) + ".ttf"));
    }

    int unmaps() { return session_->unmapsSinceLastLook(window_); }

    bool showsPointingHand() const {
        const CursorImage now = session_->cursor();
        return std::find(hands_.begin(), hands_.end(), now) != hands_.end();
    }

    Box content() const { return session_->placeOf(window_); }
    void moveToButton(int dx = 0) const {
        const Box c = content();
        session_->movePointer(c.left + kButtonCentreX + dx, c.top + kButtonCentreY);
    }
    void moveOutside() const {
        const Box frame = session_->frameOf(window_);
        session_->movePointer(std::max(frame.left - 40, 2), frame.centreY());
    }
    void moveToWindowCorner() const {
        const Box c = content();
        session_->movePointer(c.left + 20, c.top + 20);
    }

    // The shown message boxes of the installer's.
    std::vector<WindowId> shownBoxes() const {
        std::vector<WindowId> boxes;
        for (WindowId w : session_->clientsOf(installer_->pid()))
            if (session_->transientFor(w) != kNoWindow && session_->viewable(w))
                boxes.push_back(w);
        return boxes;
    }
    // A shown message box of the installer's, or kNoWindow.
    WindowId shownBox() const {
        const std::vector<WindowId> boxes = shownBoxes();
        return boxes.empty() ? kNoWindow : boxes.front();
    }
    WindowId waitForBox(std::chrono::milliseconds limit) const {
        WindowId box = kNoWindow;
        harness::WaitFor([&] { return (box = shownBox()) != kNoWindow; }, limit);
        return box;
    }
    bool closeBox(WindowId box) const {
        session_->requestClose(box);
        return harness::WaitFor([&] { return !session_->viewable(box); }, 10s);
    }

    XSession* session_ = nullptr;
    std::vector<CursorImage> hands_;
    CursorImage arrow_;

    testing_support::TempFolder folder_;
    fs::path executable_; // the bundle's, once made
    std::unique_ptr<harness::ChildProcess> installer_;
    WindowId window_ = kNoWindow;
};

TEST_P(Desktop, TheWindowStaysMappedAndShowsThePointingHandWhileThePointerCrossesTheButton) {
    start();
    moveOutside();
    moveToWindowCorner();
    ASSERT_TRUE(session_->roundTrip(window_, 10s));
    EXPECT_FALSE(showsPointingHand()) << "the pointer has not entered the button yet";

    // The first entry sets the window's cursor; from then on every sample,
    // over the button and over the rest of the window, is the hand.
    moveToButton();
    harness::WaitFor([&] { return showsPointingHand(); }, 3s);
    int samples = 0, hands = 0;
    // Each sample once the installer has handled the move.
    const auto sample = [&] {
        ASSERT_TRUE(session_->roundTrip(window_, 10s));
        ++samples;
        hands += showsPointingHand();
    };
    for (int round = 0; round < 3; ++round) {
        moveOutside();
        moveToWindowCorner();
        sample();
        for (int dx = -kButtonWidth / 2 + 4; dx < kButtonWidth / 2 - 4; dx += 20) {
            moveToButton(dx);
            sample();
        }
        moveToWindowCorner();
        sample();
    }
    moveOutside();
    const int unmapped = unmaps();
    std::cout << "unmaps of the window: " << unmapped << "; pointing-hand samples: " << hands << " of "
              << samples << "\n";
    EXPECT_EQ(unmapped, 0);
    EXPECT_EQ(hands, samples);
}

// What the window manager offers is read from the actions it allows the
// window. (Openbox's title layout keeps a disabled maximize button's place
// between minimize and close; it offers no maximize.)
TEST_P(Desktop, TheFrameOffersCloseAndMinimizeButNeitherMaximizeNorResizing) {
    start();
    const std::vector<std::string> actions = session_->allowedActions(window_);
    EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_MINIMIZE"));
    for (const char* absent :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(contains(actions, absent)) << absent;

    session_->requestMaximize(window_);
    // The window manager handles requests in turn: once a later one shows,
    // the maximize has been handled.
    ASSERT_TRUE(session_->setStateAndWait(window_, "_NET_WM_STATE_ABOVE", true, 10s));
    EXPECT_FALSE(session_->hasState(window_, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(content().width, 333);
    EXPECT_EQ(content().height, 455);
    EXPECT_EQ(unmaps(), 0);
}

// Each try leaves the window, comes back onto the button and clicks: the
// engine runs once, which the volume shows (installed, then removed, ...)
// and which one message box reports. The box belongs to the window.
TEST_P(Desktop, EveryPressAfterComingBackOntoTheButtonRunsTheEngineOnce) {
    start();
    int lost = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        const bool wasInstalled = installed();
        moveOutside();
        moveToButton();
        ASSERT_TRUE(session_->input({"click", "1"}));
        const WindowId box = waitForBox(attempt == 0 ? 30s : 15s);
        if (box == kNoWindow) {
            ++lost;
            continue;
        }
        if (attempt == 0) {
            EXPECT_EQ(session_->transientFor(box), window_) << "a dialog of the installer window";
            EXPECT_TRUE(session_->hasState(box, "_NET_WM_STATE_MODAL"));
            // Centred across the window, as far as the screen lets the window
            // manager keep it whole, and over it (how far down is the window
            // manager's choice: metacity puts dialogs higher).
            const Box boxArea = session_->placeOf(box), windowArea = content(), screen = session_->screen();
            EXPECT_NEAR(boxArea.centreX(),
                        centreKeptOnScreen(windowArea.centreX(), boxArea.width, screen.width), 30)
                << "centred across the window";
            EXPECT_GT(boxArea.centreY(), windowArea.top) << "over the window";
            EXPECT_LT(boxArea.centreY(), windowArea.top + windowArea.height) << "over the window";
            EXPECT_EQ(trimmed(session_->title(box)), "") << "a title the frame cannot cut short";
            const std::vector<std::string> actions = session_->allowedActions(box);
            EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_CLOSE"));
            for (const char* absent :
                 {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
                EXPECT_FALSE(contains(actions, absent)) << absent;
            // Openbox gives every dialog its minimize button whatever the
            // client asks; the box asks for a close button only.
            const std::vector<unsigned long> motif = session_->motifHints(box);
            ASSERT_GE(motif.size(), 3u);
            EXPECT_EQ(motif[1] & (kMotifAllFunctions | kMotifMinimize | kMotifMaximize), 0u) << motif[1];
            EXPECT_NE(motif[1] & kMotifClose, 0u);
            EXPECT_EQ(motif[2] & (kMotifAllDecorations | kMotifMinimizeButton | kMotifMaximizeButton), 0u)
                << motif[2];
        }
        ASSERT_TRUE(closeBox(box));
        EXPECT_NE(installed(), wasInstalled) << "the press ran the engine once";
        ASSERT_TRUE(session_->roundTrip(window_, 10s));
        EXPECT_EQ(shownBox(), kNoWindow) << "one message box for one run";
    }
    std::cout << "presses lost: " << lost << " of 10\n";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(unmaps(), 0);
}

// Input during a long copy starts nothing after it: three clicks on the
// button, Return and space give the run's one box, which stays up until it
// is answered, and no second run.
// The installer is stopped while the input is given, so that all of it
// comes during the copy however fast the disk is.
TEST_P(Desktop, InputDuringALongCopyGivesOneBoxThatStaysUpAndNoSecondRun) {
    startALongRun();
    ASSERT_EQ(::kill(installer_->pid(), SIGSTOP), 0);
    ASSERT_TRUE(harness::WaitFor([&] { return stopped(installer_->pid()); }, 10s));
    ASSERT_FALSE(longRunOver()) << "the copy ended before the input";
    const bool given = session_->input({"click", "--repeat", "3", "1", "key", "Return", "space"});
    ASSERT_EQ(::kill(installer_->pid(), SIGCONT), 0);
    ASSERT_TRUE(given);

    const WindowId box = waitForBox(60s);
    ASSERT_NE(box, kNoWindow) << "the run did not report";
    ASSERT_TRUE(longRunOver()) << "the fonts are not in place as the run reports: a run went on inside it";
    ASSERT_TRUE(session_->roundTrip(window_, 10s));
    ASSERT_TRUE(session_->roundTrip(box, 10s));
    EXPECT_TRUE(session_->viewable(box)) << "the box went away unanswered";
    EXPECT_EQ(shownBoxes().size(), 1u);
    ASSERT_TRUE(closeBox(box));
    ASSERT_TRUE(session_->roundTrip(window_, 10s));
    EXPECT_EQ(shownBox(), kNoWindow) << "a second run reported";
    EXPECT_TRUE(installed()) << "a second run removed what the first installed";
    EXPECT_EQ(unmaps(), 0);
}

// A person closes the window while a long copy runs: the copy finishes, its
// message box shows over the still open window, and once that box is
// closed the window closes and the installer ends.
TEST_P(Desktop, ClosingTheWindowDuringALongCopyClosesItAfterTheRun) {
    startALongRun();
    const auto closedAt = std::chrono::steady_clock::now();
    session_->requestClose(window_);
    ASSERT_FALSE(longRunOver()) << "the request came during the copy";

    const WindowId box = waitForBox(60s);
    ASSERT_NE(box, kNoWindow) << "the run did not report";
    const auto copyLeft = std::chrono::steady_clock::now() - closedAt;
    std::cout << "the copy went on for "
              << std::chrono::duration_cast<std::chrono::milliseconds>(copyLeft).count()
              << " ms after the close request\n";
    EXPECT_TRUE(session_->viewable(window_)) << "the window stays open while its run reports";
    EXPECT_TRUE(longRunOver()) << "the run went to its end";
    ASSERT_TRUE(closeBox(box));

    const std::optional<int> status = installer_->waitFor(15s);
    ASSERT_TRUE(status) << "the window stayed open after the run";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Desktop, testing::ValuesIn(desktop::Desktops()), desktop::RowName);

} // namespace
