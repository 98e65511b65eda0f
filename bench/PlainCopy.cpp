#include "bench/PlainCopy.h"

#include "bench/OwnedFd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {
namespace {

// The engine's piece of a large file, after which it starts that piece's write-back.
constexpr off_t kPiece = off_t(4) << 20;
// The engine's flush pass: one thread for every two descriptors, at most sixteen.
constexpr std::size_t kFlushesPerThread = 2;
constexpr std::size_t kMaxFlushThreads = 16;

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error = errno) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

OwnedFd openOrFail(const fs::path& path, int flags, mode_t mode = 0) {
    OwnedFd fd(::open(path.c_str(), flags | O_CLOEXEC, mode));
    if (fd.get() < 0)
        fail("cannot open", path);
    return fd;
}

void keepModeAndTimes(int fd, const struct stat& st, const fs::path& path) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::fchmod(fd, st.st_mode & 07777) != 0 || ::futimens(fd, times) != 0)
        fail("cannot set mode and times of", path);
}

void startWriteBack(int fd, off_t from = 0, off_t length = 0) {
    (void)::sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
}

// How a tree is written: whether each file's write-back is started as the
// engine starts it (after each piece and after the file), and where each
// written file and folder is left open (else it is closed).
struct Writing {
    bool startsWriteBack = false;
    std::vector<OwnedFd>* written = nullptr;
};

void copyBytes(int in, int out, off_t size, const fs::path& to, bool startsWriteBack) {
    const off_t step = startsWriteBack ? kPiece : size;
    for (off_t done = 0; done < size;) {
        const off_t pieceStart = done;
        for (off_t end = std::min(size, done + step); done < end;) {
            const ssize_t n =
                ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(end - done), 0);
            if (n <= 0)
                fail("cannot copy to", to);
            done += n;
        }
        if (startsWriteBack && done - pieceStart == kPiece)
            startWriteBack(out, pieceStart, kPiece);
    }
}

// Copies `from` to the new entry `to`, files with their bytes, mode and times.
void copyTree(const fs::path& from, const fs::path& to, const Writing& how) {
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0)
        fail("cannot look at", from);
    if (S_ISLNK(st.st_mode)) {
        const fs::path target = fs::read_symlink(from);
        if (::symlink(target.c_str(), to.c_str()) != 0)
            fail("cannot link", to);
        return;
    }
    OwnedFd fd;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(to.c_str(), S_IRWXU) != 0)
            fail("cannot make", to);
        for (const fs::directory_entry& e : fs::directory_iterator(from))
            copyTree(e.path(), to / e.path().filename(), how);
        fd = openOrFail(to, O_RDONLY | O_DIRECTORY);
        keepModeAndTimes(fd.get(), st, to);
    } else {
        const OwnedFd in = openOrFail(from, O_RDONLY);
        fd = openOrFail(to, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        copyBytes(in.get(), fd.get(), st.st_size, to, how.startsWriteBack);
        keepModeAndTimes(fd.get(), st, to);
        if (how.startsWriteBack)
            startWriteBack(fd.get());
    }
    if (how.written)
        how.written->push_back(std::move(fd));
}

void flush(int fd, const fs::path& path) {
    if (::fsync(fd) != 0)
        fail("cannot flush", path);
}

// Flushes every descriptor one after another on this thread, closing each.
void flushInTurn(std::vector<OwnedFd>& fds, const fs::path& tree) {
    for (OwnedFd& fd : fds) {
        flush(fd.get(), tree);
        fd.close();
    }
}

// Flushes the descriptors on threads made for this pass, each taking the next
// one until none is left or one has failed; this thread only waits for them.
void flushOnThreadsOfThePass(std::vector<OwnedFd>& fds, const fs::path& tree) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> firstError{0};
    const std::size_t count = std::clamp<std::size_t>(fds.size() / kFlushesPerThread, 1, kMaxFlushThreads);
    {
        std::vector<std::jthread> threads;
        threads.reserve(count);
        for (std::size_t t = 0; t < count; ++t)
            threads.emplace_back([&] {
                while (firstError.load(std::memory_order_relaxed) == 0) {
                    const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
                    if (i >= fds.size())
                        return;
                    if (::fsync(fds[i].get()) != 0) {
                        int none = 0;
                        firstError.compare_exchange_strong(none, errno);
                    }
                }
            });
    } // joined
    fds.clear();
    if (const int error = firstError.load())
        fail("cannot flush", tree, error);
}

using FlushPass = void (*)(std::vector<OwnedFd>&, const fs::path&);

// Each folder written under a hidden staging name, flushed by `flushAll`,
// renamed into place, and its destination flushed.
void copyStagedThenRenamed(const std::vector<CopyJob>& jobs, bool startsWriteBack, FlushPass flushAll) {
    for (const CopyJob& job : jobs) {
        const fs::path name = job.source.filename();
        const fs::path staging = job.destination / ("." + name.string() + ".staging");
        std::vector<OwnedFd> written;
        copyTree(job.source, staging, {.startsWriteBack = startsWriteBack, .written = &written});
        flushAll(written, staging);
        if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, (job.destination / name).c_str(),
                        RENAME_NOREPLACE) != 0)
            fail("cannot rename", staging);
        flush(openOrFail(job.destination, O_RDONLY | O_DIRECTORY).get(), job.destination);
    }
}

} // namespace

void copyDurably(const std::vector<CopyJob>& jobs) {
    copyStagedThenRenamed(jobs, false, &flushInTurn);
}

void copyAsTheEngineIsDesigned(const std::vector<CopyJob>& jobs) {
    copyStagedThenRenamed(jobs, true, &flushOnThreadsOfThePass);
}

void copyThenSyncfs(const std::vector<CopyJob>& jobs) {
    for (const CopyJob& job : jobs)
        copyTree(job.source, job.destination / job.source.filename(), {});
    if (::syncfs(openOrFail(jobs.front().destination, O_RDONLY | O_DIRECTORY).get()) != 0)
        fail("cannot flush the file system of", jobs.front().destination);
}

} // namespace bench
