#include "framework/files/WorkThreads.h"

#include "framework/files/FileRun.h"
#include "framework/files/WorkPump.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace fw::posix {
namespace {

// The longest the window's thread waits before it may paint again.
constexpr std::chrono::milliseconds kWaitStep{10};
// The shortest: a pump due at every chance (as tests set it) is not a spin.
constexpr std::chrono::milliseconds kShortestWaitStep{1};

// Until the pump is due, within those bounds, so that a frame is never a
// whole step late.
std::chrono::steady_clock::duration waitStep() noexcept {
    return std::clamp<std::chrono::steady_clock::duration>(untilPumpDue(), kShortestWaitStep, kWaitStep);
}
// How long the process's end waits for cancelled work to clean up.
constexpr std::chrono::seconds kLongestWaitAtExit{20};

// Work threads running in the whole process.
std::atomic<int> running{0};

void finishWorkAtExit() {
    if (running.load() == 0)
        return;
    CancelFileWork();
    const auto deadline = std::chrono::steady_clock::now() + kLongestWaitAtExit;
    while (running.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The threads of one call, the count of those still working, and whether
// one of them has come to a point where the window may paint.
struct Crew {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t working = 0;
    bool pumpWanted = false;
};

thread_local Crew* crewOfThisThread = nullptr;

} // namespace

bool passPumpToWaiter() noexcept {
    Crew* crew = crewOfThisThread;
    if (!crew)
        return false;
    const std::lock_guard lock(crew->mutex);
    crew->pumpWanted = true;
    crew->changed.notify_all();
    return true;
}

bool runOnThreads(std::size_t count, const std::function<void()>& work) noexcept {
    static const bool endWaits = std::atexit(finishWorkAtExit) == 0;
    (void)endWaits; // without it, an end during a copy may leave its staging for the next run
    Crew crew;
    std::vector<std::thread> threads;
    try {
        threads.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            {
                const std::lock_guard lock(crew.mutex);
                ++crew.working;
            }
            running.fetch_add(1);
            try {
                threads.emplace_back([&crew, &work] {
                    crewOfThisThread = &crew;
                    work();
                    running.fetch_sub(1);
                    const std::lock_guard lock(crew.mutex);
                    if (--crew.working == 0)
                        crew.changed.notify_all();
                });
            } catch (...) {
                running.fetch_sub(1);
                const std::lock_guard lock(crew.mutex);
                --crew.working;
                throw;
            }
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there do the work.
    } catch (const std::bad_alloc&) {
    }
    if (threads.empty())
        return false;
    std::unique_lock lock(crew.mutex);
    while (!crew.changed.wait_for(lock, waitStep(), [&crew] {
        return crew.working == 0 || crew.pumpWanted;
    }) || crew.working > 0) {
        crew.pumpWanted = false;
        lock.unlock();
        pumpIfDue();
        lock.lock();
    }
    lock.unlock();
    for (std::thread& t : threads)
        t.join();
    return true;
}

} // namespace fw::posix
