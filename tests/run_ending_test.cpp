// However a run ends, no staging entry outlives it: SIGTERM, SIGINT and
// SIGHUP in the middle of a copy end the copy at its next piece, remove its
// staging and end the program in order with 128 plus the signal's number;
// the X server going away mid-copy ends the process with the staging
// removed first; what a kill -9 leaves is removed by the next run, a removal
// included. Each copy is paced by holding one piece of a large font in the
// fault plan, in a child process that runs the whole program.

#include "framework/files/FileRun.h"
#include "framework/files/FileSystem.h"
#include "harness/WaitFor.h"
#include "harness/Xvfb.h"
#include "install/Install.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileCallKillSwitch.h"
#include "tests/support/ProgramChild.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::EngineFixture;
using testing_support::FileCall;
using testing_support::ProgramChild;
using testing_support::snapshot;
using Messages = std::vector<std::string>;

// Four pieces of a copy: the hold lands inside the file, never at its end.
constexpr std::size_t kLargeFontBytes = std::size_t(16) << 20;

// The staging entries anywhere on the volume, by path relative to it.
std::vector<std::string> stagingEntries(const fs::path& volume) {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(volume))
        if (e.path().filename().string().starts_with(".installing-"))
            found.push_back(e.path().lexically_relative(volume).string());
    return found;
}

class RunEnding : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testing_support::writeFile(sandbox().sourceFonts() / testing_support::kFontFiles[0],
                                   std::string(kLargeFontBytes, 'f'));
    }

    // The fonts folder is being staged: the copy is under way, the bundle published.
    bool fontsCopyUnderWay() {
        return fs::exists(fs::symlink_status(sandbox().fonts() /
                                             fw::posix::stagingNameFor(testing_support::kFontsFolderName)));
    }

    // What the ended run may leave: the bundle whole, no fonts folder, no staging.
    void expectNothingPartialLeft() {
        EXPECT_EQ(stagingEntries(sandbox().volume()), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(fs::symlink_status(sandbox().installedFonts())));
        EXPECT_EQ(snapshot(sandbox().installedBundle()), snapshot(sandbox().sourceBundle()));
    }

    // A program whose fonts copy holds a piece of the large font until the
    // file work is cancelled (or a minute passes).
    std::unique_ptr<ProgramChild> heldInTheFontsCopy(std::vector<std::string> environment = {}) {
        return std::make_unique<ProgramChild>(
            sandbox(),
            testing_support::ProgramChildOptions{.holdPiece = 2, .environment = std::move(environment)});
    }
};

TEST_F(RunEnding, ASignalInTheMiddleOfACopyEndsTheProgramWithTheStagingRemoved) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        for (const fs::path& folder : {sandbox().keyboardLayouts(), sandbox().fonts()})
            for (const fs::directory_entry& e : fs::directory_iterator(folder))
                fs::remove_all(e.path());
        const std::unique_ptr<ProgramChild> program = heldInTheFontsCopy();
        ASSERT_TRUE(harness::WaitFor([&] { return fontsCopyUnderWay(); }, 30s)) << "the copy never began\n"
                                                                                << program->standardError();
        ASSERT_EQ(::kill(program->pid(), signal), 0);
        const std::optional<int> status = program->waitFor(30s);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_EQ(testing_support::describeStatus(*status), "exit status " + std::to_string(128 + signal))
            << program->standardError();
        EXPECT_EQ(program->messages(), Messages{}) << "a box was shown for the ended run";
        expectNothingPartialLeft();
    }
}

// A box the run shows is closed by the signal, and the program ends as it
// would mid-copy.
TEST_F(RunEnding, ASignalWhileARunShowsABoxClosesItAndEndsTheProgram) {
    ProgramChild program(sandbox(), {.tell = "box", .showBoxes = true});
    ASSERT_EQ(program.told(30s), "box") << program.standardError();
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    const std::optional<int> status = program.waitFor(30s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(testing_support::describeStatus(*status), "exit status 143") << program.standardError();
    EXPECT_EQ(sandbox().volumeTree(), sandbox().installedVolumeTree());
}

// Outside a run a signal closes the window as a close request does, and the
// program ends as after one.
TEST_F(RunEnding, ASignalOutsideARunClosesTheWindowAndTheProgramEndsAsAfterAClose) {
    const testing_support::Tree before = sandbox().volumeTree();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ProgramChild program(sandbox(), {.press = false, .tell = "loop"});
        ASSERT_EQ(program.told(30s), "loop") << program.standardError();
        ASSERT_EQ(::kill(program.pid(), signal), 0);
        const std::optional<int> status = program.waitFor(30s);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_EQ(testing_support::describeStatus(*status), "exit status 0") << program.standardError();
        EXPECT_EQ(sandbox().volumeTree(), before);
    }
}

TEST_F(RunEnding, TheXServerGoingAwayInTheMiddleOfACopyLeavesNoStaging) {
    harness::Xvfb server;
    if (!server.failure().empty())
        GTEST_SKIP() << "no X server for this test: " << server.failure();
    const std::unique_ptr<ProgramChild> program =
        heldInTheFontsCopy({"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY"});
    ASSERT_TRUE(harness::WaitFor([&] { return fontsCopyUnderWay(); }, 30s)) << "the copy never began\n"
                                                                            << program->standardError();
    ASSERT_EQ(::kill(server.serverPid(), SIGKILL), 0);
    const std::optional<int> status = program->waitFor(30s);
    ASSERT_TRUE(status) << "the program did not end";
    expectNothingPartialLeft();
}

// A kill -9 anywhere in the fonts copy, after the bundle was published, on a
// bare volume (the fonts folder staged whole) and after a removal (each font
// staged inside the fonts folder it left): the next press is a removal, and
// after its message nothing staged is left.
TEST_F(RunEnding, ARemovalAfterAKillMidCopyLeavesNoStaging) {
    for (const bool afterRemoval : {false, true}) {
        SCOPED_TRACE(afterRemoval ? "after a removal" : "on a bare volume");
        const auto layStart = [&] {
            for (const fs::path& installed : {sandbox().installedBundle(), sandbox().installedFonts()})
                fs::remove_all(installed);
            if (afterRemoval)
                fs::create_directory(sandbox().installedFonts());
        };
        layStart();
        testing_support::kill_switch::record();
        sandbox().runInstaller();
        const std::vector<FileCall> calls = testing_support::kill_switch::off();
        const auto first = std::find(calls.begin(), calls.end(), FileCall::Rename);
        const auto last = std::find(calls.rbegin(), calls.rend(), FileCall::Rename);
        ASSERT_NE(first, calls.end());
        const std::size_t published = static_cast<std::size_t>(first - calls.begin()) + 2;
        const std::size_t fontsPublished = calls.size() - static_cast<std::size_t>(last - calls.rbegin());
        int killsThatLeftStaging = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            const std::size_t n = published + i * (fontsPublished - published) / 5;
            SCOPED_TRACE("killed before call " + std::to_string(n) + " of " + std::to_string(calls.size()));
            layStart();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                testing_support::kill_switch::killBefore(n);
                installer::install(sandbox().window());
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ASSERT_TRUE(fs::exists(sandbox().installedBundle())) << "the next press would not be a removal";
            killsThatLeftStaging += stagingEntries(sandbox().volume()).empty() ? 0 : 1;

            sandbox().resetRecords();
            fw::BeginFileRun(); // as the window system does around a press
            sandbox().runInstaller();
            fw::EndFileRun();
            EXPECT_EQ(sandbox().messages(), Messages{testing_support::kRemovedMessage});
            EXPECT_EQ(stagingEntries(sandbox().volume()), std::vector<std::string>{});
        }
        EXPECT_GE(killsThatLeftStaging, 3) << "the kills missed the copy";
    }
}

} // namespace
