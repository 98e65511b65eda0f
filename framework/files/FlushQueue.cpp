#include "framework/files/FlushQueue.h"

#include "framework/files/FaultPlan.h"
#include "framework/files/WorkPump.h"
#include "framework/files/WorkThreads.h"

#include <algorithm>
#include <atomic>

namespace fw::posix {
namespace {

// Up to this many threads flush at once; past about this many, more
// finished no sooner (measured with the fonts folder's 41 entries).
constexpr std::size_t kMaxThreads = 16;
// One thread for every this many descriptors of a pass.
constexpr std::size_t kFlushesPerThread = 2;

// One flush pass: each thread takes the next descriptor until none is left
// or one has failed.
class Pass {
public:
    explicit Pass(const std::vector<Fd>& fds) : fds_(fds) {}

    // Where no thread could be made, the calling thread flushes alone and
    // lets the window paint between flushes (a work thread asks the thread
    // that waits for it to).
    void flushSome() noexcept {
        while (firstError_.load(std::memory_order_relaxed) == 0) {
            pumpIfDue();
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= fds_.size())
                return;
            const int fd = fds_[i].get();
            if (const Error error = testing::FaultPlan::call([fd] { return check(::fsync(fd)); });
                error != 0) {
                Error none = 0;
                firstError_.compare_exchange_strong(none, error);
            }
        }
    }
    Error firstError() const noexcept { return firstError_.load(); }

private:
    const std::vector<Fd>& fds_;
    std::atomic<std::size_t> next_{0};
    std::atomic<Error> firstError_{0};
};

} // namespace

void FlushQueue::startWriteBack(int fd, off_t from, off_t length) noexcept {
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a head start for the flush that follows, which reports any failure.
    (void)::sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)from;
    (void)length;
#endif
}

Error FlushQueue::add(Fd fd) {
    if (pending_.size() >= kMaxOpen)
        FW_TRY(flushAll());
    pending_.push_back(std::move(fd));
    return 0;
}

Error FlushQueue::flushAll() noexcept {
    if (pending_.empty())
        return 0;
    Pass pass(pending_);
    // At least one thread, so that the calling thread only waits.
    const std::size_t threads = std::clamp<std::size_t>(pending_.size() / kFlushesPerThread, 1, kMaxThreads);
    if (!runOnThreads(threads, [&pass] { pass.flushSome(); }))
        pass.flushSome();
    pending_.clear();
    return pass.firstError();
}

} // namespace fw::posix
