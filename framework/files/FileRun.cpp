#include "framework/files/FileRun.h"

#include "framework/files/FileSystem.h"
#include "framework/files/FolderListing.h"
#include "framework/files/FolderLock.h"
#include "framework/files/LinkFreeWalk.h"
#include "framework/files/RemoveTree.h"
#include "framework/files/RunLock.h"

#include <atomic>
#include <map>
#include <set>
#include <string>

namespace fw {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> underWay{false};
std::atomic<bool> cancelled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");

// A folder of the volume as the run found it: the names in it, and the
// folder itself to remove staging entries from.
struct LookedThrough {
    posix::Fd folder;
    std::set<std::string> names;
};

// What the run holds. Changed only on the run's own thread, and read by its
// work threads while that thread waits for them.
struct HeldVolume {
    fs::path root;
    posix::Fd lock;
    struct stat identity {};
    std::map<fs::path, LookedThrough> folders;
};

HeldVolume& held() {
    static HeldVolume h;
    return h;
}

// The folder at `below` on the held volume, listed on the run's first visit.
LookedThrough& lookThrough(const fs::path& below) {
    HeldVolume& h = held();
    const auto [it, first] = h.folders.try_emplace(below);
    if (first && posix::openFolderBelow(h.lock.get(), below, O_RDONLY, it->second.folder) == 0) {
        posix::Fd listed;
        if (posix::openAt(it->second.folder.get(), ".", O_RDONLY | O_DIRECTORY, listed) == 0) {
            posix::FolderListing listing(std::move(listed));
            while (const char* name = listing.next())
                it->second.names.insert(name);
        }
    }
    return it->second;
}

void sweep(const fs::path& folder, const std::string& name) {
    LookedThrough& f = lookThrough(folder);
    const std::string staged = posix::stagingNameFor(name);
    if (f.names.erase(staged) > 0)
        (void)posix::removeTreeAt(f.folder.get(), staged.c_str());
}

} // namespace

void BeginFileRun() noexcept {
    underWay = true;
}

void EndFileRun() noexcept {
    underWay = false;
    held() = HeldVolume{};
}

bool FileRunUnderWay() noexcept {
    return underWay.load();
}

void CancelFileWork() noexcept {
    cancelled = true;
}

bool FileWorkCancelled() noexcept {
    return cancelled.load(std::memory_order_relaxed);
}

void posix::holdVolumeForRun(const fs::path& root) {
    HeldVolume& h = held();
    if (!underWay || h.lock.get() >= 0)
        return;
    Fd folder;
    if (openAt(AT_FDCWD, root.c_str(), O_RDONLY | O_DIRECTORY, folder) != 0 ||
        lockFolder(folder.get()) != 0 || ::fstat(folder.get(), &h.identity) != 0)
        return; // no lock to be had: later steps meet the same trouble and report it
    h.root = root;
    h.lock = std::move(folder);
}

bool posix::runHolds(int folder) noexcept {
    const HeldVolume& h = held();
    struct stat st;
    return h.lock.get() >= 0 && ::fstat(folder, &st) == 0 && st.st_dev == h.identity.st_dev &&
           st.st_ino == h.identity.st_ino;
}

void posix::sweepStagingBeside(const fs::path& start, const fs::path& below) {
    const HeldVolume& h = held();
    if (h.lock.get() < 0 || start != h.root || below.empty())
        return;
    const fs::path folder = below.parent_path();
    sweep(folder, below.filename().string());
    if (!folder.empty())
        sweep(folder.parent_path(), folder.filename().string());
}

} // namespace fw
