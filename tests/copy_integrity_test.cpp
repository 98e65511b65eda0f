// What a copy publishes is the source's bytes and the entries it made
// itself, or nothing: a kernel copy that stops early is finished by the
// read/write loop, a source that shrinks or a staged name that someone
// replaces fails the copy, and a file-size limit is a failure like any other.
// Also: how the link-free walk and the kernel copy take a refusal.

#include "framework/files/FaultPlan.h"
#include "framework/files/FileData.h"
#include "framework/files/FileSystem.h"
#include "framework/files/FolderItem.h"
#include "framework/files/LinkFreeWalk.h"
#include "framework/ui/RuntimeLifecycle.h"
#include "harness/WaitFor.h"
#include "tests/support/CopyFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fw::FolderItem;
using fw::Ref;
using fw::posix::stagingNameFor;
using fw::testing::FaultPlan;
using fw::testing::Operation;
using testing_support::readFile;
using testing_support::snapshot;
using testing_support::TempFolder;
using testing_support::Tree;
using testing_support::writeFile;

// Bytes that differ from offset to offset: a piece copied twice or left out shows.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    return bytes;
}

// snapshot() with each file's contents given by their size, so that a
// failure shows which entries differ without printing megabytes.
Tree shapeOf(const fs::path& root) {
    Tree shape = snapshot(root);
    for (auto& [path, what] : shape)
        if (what.starts_with("f:"))
            what = "f:" + std::to_string(what.size() - 2) + " bytes";
    return shape;
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

using CopyIntegrity = testing_support::CopyFixture;

// Larger than the read/write loop's buffer, and not a multiple of it.
const std::string kBig = patterned(1024 * 1024 + 7);

TEST_F(CopyIntegrity, AKernelCopyAnsweringZeroEarlyIsFinishedFromWhereItStopped) {
    writeFile(src() / "Item/big.bin", kBig);
    for (const off_t end : {off_t(0), off_t(4096), off_t(kBig.size() - 1)}) {
        SCOPED_TRACE("the kernel answers 0 at " + std::to_string(end));
        fs::remove_all(dst() / "Item");
        FaultPlan::clear();
        FaultPlan::add(Operation::FastCopyEnd, src() / "Item/big.bin", static_cast<std::int32_t>(end));
        ASSERT_EQ(copy(src() / "Item", dst()), 0);
        const std::string published = readFile(dst() / "Item/big.bin");
        EXPECT_TRUE(published == kBig) << published.size() << " bytes published of " << kBig.size();
    }
}

TEST_F(CopyIntegrity, ASourceThatShrinksDuringItsCopyFailsItAndNothingIsPublished) {
    const fs::path big = src() / "Item/big.bin";
    const struct {
        const char* name;
        std::vector<std::pair<fs::path, std::string>> destination;
        bool kernelRefuses;
    } cases[] = {
        {"fresh, in the kernel", {}, false},
        {"fresh, through the loop", {}, true},
        {"merged, in the kernel", {{dst() / "Item/big.bin", "old"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(big, kBig);
        writeFile(src() / "Item/small.txt", "small");
        fs::remove_all(dst());
        for (const auto& [path, contents] : c.destination)
            writeFile(path, contents);
        fs::create_directories(dst());
        const Tree before = shapeOf(dst());
        FaultPlan::clear();
        FaultPlan::addStep(Operation::Data, big, [&] { fs::resize_file(big, kBig.size() / 2); });
        if (c.kernelRefuses)
            FaultPlan::add(Operation::FastCopy, big, EXDEV);
        EXPECT_EQ(copy(src() / "Item", dst()), ENODATA);
        EXPECT_EQ(shapeOf(dst()), before); // staging entries included
    }
}

// Someone who can write into the destination replaces the pipe's staged name
// right after the copy made it, before its mode is set.
TEST_F(CopyIntegrity, AStagedNodeWhoseNameIsReplacedIsNeitherChangedThroughNorPublished) {
    ASSERT_EQ(::mkfifo((src() / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((src() / "pipe").c_str(), 0666), 0);
    fs::create_directories(src() / "Item");
    ASSERT_EQ(::mkfifo((src() / "Item/pipe").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((src() / "Item/pipe").c_str(), 0666), 0);
    writeFile(tmp / "private", "root's");
    const struct {
        const char* name;
        fs::path source, staged;
        bool byLink; // else by a file
        int code;
    } cases[] = {
        {"the pipe copied alone, by a link", src() / "pipe", dst() / stagingNameFor("pipe"), true, ELOOP},
        {"the pipe in a folder, by a link", src() / "Item", dst() / stagingNameFor("Item") / "pipe", true,
         ELOOP},
        {"the pipe copied alone, by a file", src() / "pipe", dst() / stagingNameFor("pipe"), false, EEXIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dst());
        fs::create_directories(dst());
        fs::permissions(tmp / "private", fs::perms::owner_read | fs::perms::owner_write);
        FaultPlan::clear();
        const fs::path pipe = c.source.filename() == "pipe" ? c.source : c.source / "pipe";
        FaultPlan::addStep(Operation::Made, pipe, [&] {
            fs::remove(c.staged);
            if (c.byLink)
                fs::create_symlink(tmp / "private", c.staged);
            else
                writeFile(c.staged, "someone else's");
        });
        EXPECT_EQ(copy(c.source, dst()), c.code);
        EXPECT_EQ(modeOf(tmp / "private"), S_IFREG | 0600);
        EXPECT_EQ(readFile(tmp / "private"), "root's");
        EXPECT_EQ(snapshot(dst()), Tree{}); // staging entries included
    }
}

// A refusal that holds for every file between the two file systems is not
// asked again for the next file; one that may be the file's own is.
TEST(KernelCopyRefusals, ARefusalBetweenFileSystemsHoldsForTheRestOfTheCopy) {
    TempFolder tmp;
    for (const char* name : {"a", "b"})
        writeFile(tmp / name, std::string("data of ") + name);
    const struct {
        int refusal;
        int codeOfTheNextFile; // the next file's kernel copy is planned to fail with EIO
    } cases[] = {{EXDEV, 0}, {ENOSYS, 0}, {EOPNOTSUPP, 0}, {EINVAL, EIO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        FaultPlan::clear();
        FaultPlan::add(Operation::FastCopy, tmp / "a", c.refusal);
        FaultPlan::add(Operation::FastCopy, tmp / "b", EIO);
        fw::posix::FileData data; // one copy's
        std::vector<int> codes;
        for (const char* name : {"a", "b"}) {
            fw::posix::Fd in, out;
            ASSERT_EQ(fw::posix::openAt(AT_FDCWD, (tmp / name).c_str(), O_RDONLY, in), 0);
            ASSERT_EQ(fw::posix::openAt(AT_FDCWD, (tmp / (std::string(name) + ".copy")).c_str(),
                                        O_WRONLY | O_CREAT | O_TRUNC, out, 0600),
                      0);
            codes.push_back(data.copy(in.get(), out.get(), 9, tmp / name));
        }
        EXPECT_EQ(codes, (std::vector<int>{0, c.codeOfTheNextFile}));
        EXPECT_EQ(readFile(tmp / "a.copy"), "data of a");
    }
    FaultPlan::clear();
}

// Both forms of the link-free open refuse a way out of the folder they start
// from with the same code, before they open anything.
TEST(LinkFreeWalk, NamesLeavingTheStartingFolderAreRefusedAlikeInBothForms) {
    TempFolder tmp;
    fs::create_directories(tmp / "start/a/b");
    fw::posix::Fd start;
    ASSERT_EQ(fw::posix::openAt(AT_FDCWD, (tmp / "start").c_str(), O_PATH | O_DIRECTORY, start), 0);
    for (const bool walk : {false, true}) {
        fw::posix::SetWalkWithoutOpenat2ForTesting(walk);
        for (const char* below : {"..", "../start", "a/..", "a/../..", "a/b/../../..", "/", "/tmp"}) {
            SCOPED_TRACE(std::string(walk ? "walk: " : "openat2: ") + below);
            fw::posix::Fd out;
            EXPECT_EQ(fw::posix::openFolderBelow(start.get(), below, O_RDONLY, out), EXDEV);
            EXPECT_EQ(out.get(), -1);
        }
        fw::posix::Fd inside;
        EXPECT_EQ(fw::posix::openFolderBelow(start.get(), "a/b", O_RDONLY, inside), 0);
    }
    fw::posix::SetWalkWithoutOpenat2ForTesting(false);
}

// The engine in a forked child that starts up as the program does and then
// runs under a file-size limit below the size of a file of the keyboard
// bundle: the child's wait status, and the messages it showed.
struct LimitedRun {
    int status = 0;
    std::string messages;
};

LimitedRun installUnderFileSizeLimit(testing_support::EngineSandbox& box, rlim_t limit,
                                     const fs::path& messagesFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        fw::RuntimeInit();
        rlimit fileSize{};
        if (::getrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(100);
        fileSize.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(100);
        box.runInstaller();
        std::ofstream out(messagesFile);
        for (const std::string& m : box.messages())
            out << m << '\n';
        out.close();
        ::_exit(out ? 0 : 101);
    }
    LimitedRun run;
    if (child < 0) {
        ADD_FAILURE() << "no child";
        return run;
    }
    const bool ended = harness::WaitFor([&] { return ::waitpid(child, &run.status, WNOHANG) == child; }, 60s);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &run.status, 0);
        ADD_FAILURE() << "the limited installation did not end within 60 s";
    }
    std::error_code missing;
    if (fs::exists(messagesFile, missing))
        run.messages = readFile(messagesFile);
    return run;
}

class FileSizeLimit : public testing_support::EngineFixture {};

TEST_F(FileSizeLimit, IsTheCopysFailureWithItsCodeAndLeavesNoStaging) {
    testing_support::EngineSandbox& box = sandbox();
    constexpr rlim_t kLimit = 256 * 1024;
    writeFile(box.sourceBundle() / "Contents/Resources/large.keylayout", patterned(4 * kLimit));
    TempFolder records;
    const LimitedRun run = installUnderFileSizeLimit(box, kLimit, records / "messages");
    EXPECT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "wait status " << run.status;
    EXPECT_EQ(run.messages, std::to_string(EFBIG) + "\n");
    // The bundle's copy failed whole, staging included; the fonts' copy was within the limit.
    EXPECT_EQ(shapeOf(box.keyboardLayouts()), Tree{});
    EXPECT_EQ(snapshot(box.installedFonts()), snapshot(box.sourceFonts()));
    EXPECT_EQ(snapshot(box.fonts()).size(), snapshot(box.sourceFonts()).size() + 1);
}

} // namespace
