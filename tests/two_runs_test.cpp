// Two copies of the program on one start-up volume take turns: a press in
// the second, made while the first copies, waits for the first run's end
// (its window painting) and then decides what to do. Both windows read
// "install"; the first installation is paced by holding one piece of a
// large file, once in the keyboard bundle's copy and once in the fonts
// copy, after the bundle is published. The end state is what the two make
// one after the other: installed, then removed, each message true.

#include "harness/WaitFor.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ProgramChild.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::EngineFixture;
using testing_support::ProgramChild;
using testing_support::snapshot;
using Messages = std::vector<std::string>;

constexpr std::size_t kLargeFileBytes = std::size_t(16) << 20;

class TwoRuns : public EngineFixture {
protected:
    fs::path release() {
        return sandbox().volume().parent_path() / (sandbox().volume().filename().string() + ".go");
    }
    void TearDown() override {
        fs::remove(release());
        EngineFixture::TearDown();
    }
};

TEST_F(TwoRuns, APressDuringAnotherProgramsCopyWaitsForItsRunAndThenRemoves) {
    struct Case {
        const char* name;
        fs::path large; // the file whose copy is held, relative to the resources
    };
    const Case cases[] = {
        {"during the keyboard bundle's copy", fs::path(testing_support::kKeyboardBundleName) / "Contents" /
                                                  "Resources" / testing_support::kKeyboardFiles[0]},
        {"during the fonts copy",
         fs::path(testing_support::kFontsFolderName) / testing_support::kFontFiles[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::writeFile(sandbox().resources() / c.large, std::string(kLargeFileBytes, 'x'));
        for (const fs::path& installed : {sandbox().installedBundle(), sandbox().installedFonts()})
            fs::remove_all(installed);
        fs::create_directory(sandbox().installedFonts()); // as an earlier removal leaves it
        fs::remove(release());

        // The first installation holds a piece until the test lets it go.
        ProgramChild first(sandbox(), {.holdPiece = 2, .release = release()});
        const fs::path held =
            (c.large.begin()->string() == testing_support::kKeyboardBundleName ? sandbox().keyboardLayouts()
                                                                               : sandbox().fonts());
        ASSERT_TRUE(harness::WaitFor(
            [&] {
                for (const fs::directory_entry& e : fs::recursive_directory_iterator(held))
                    if (e.path().filename().string().starts_with(".installing-"))
                        return true;
                return false;
            },
            30s))
            << "the first copy never began";

        // The second press, made while the first copy is held.
        ProgramChild second(sandbox(), {.tell = "run"});
        EXPECT_EQ(second.told(30s), "run") << second.standardError();
        testing_support::writeFile(release(), "");

        const std::optional<int> firstEnded = first.waitFor(60s), secondEnded = second.waitFor(60s);
        ASSERT_TRUE(firstEnded && secondEnded) << "a program did not end";
        EXPECT_EQ(testing_support::describeStatus(*firstEnded), "exit status 0");
        EXPECT_EQ(testing_support::describeStatus(*secondEnded), "exit status 0");
        EXPECT_EQ(first.messages(), Messages{testing_support::kInstalledMessage});
        EXPECT_EQ(second.messages(), Messages{testing_support::kRemovedMessage});
        EXPECT_EQ(sandbox().volumeTree(), testing_support::EngineSandbox::removedVolumeTree());
        fs::remove(sandbox().resources() / c.large);
        testing_support::writeFile(sandbox().resources() / c.large, "small again");
    }
}

} // namespace
