/*
 * Keeps the fault plan's codes and steps in two maps behind one lock, keyed by operation and
 * normalised path; the call and piece counters live in the header's atomics. add, addStep,
 * failCall and holdPiece set armed_ so the header's cheap checks start consulting the plan; clear
 * empties both maps and disarms it.
 */
#include "framework/files/FaultPlan.h"

#include "framework/files/FileRun.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace fw::testing {
namespace {

using Key = std::pair<Operation, std::string>;

std::mutex& planLock() {
    static std::mutex m;
    return m;
}

std::map<Key, std::int32_t>& plan() {
    static std::map<Key, std::int32_t> p;
    return p;
}

std::map<Key, std::function<void()>>& steps() {
    static std::map<Key, std::function<void()>> s;
    return s;
}

// Normalised, so "a/./b" and "a/b" find the same entry.
Key keyOf(Operation op, const std::filesystem::path& path) {
    return {op, path.lexically_normal().string()};
}

} // namespace

void FaultPlan::add(Operation op, const std::filesystem::path& path, std::int32_t code) {
    std::lock_guard lock(planLock());
    plan()[keyOf(op, path)] = code;
    armed_.store(true, std::memory_order_relaxed);
}

void FaultPlan::addStep(Operation op, const std::filesystem::path& path, std::function<void()> step) {
    std::lock_guard lock(planLock());
    steps()[keyOf(op, path)] = std::move(step);
    armed_.store(true, std::memory_order_relaxed);
}

void FaultPlan::failCall(std::size_t n, std::int32_t code) {
    std::lock_guard lock(planLock());
    // The code is stored before the call number, so a copy that sees the new number also reads its
    // code; the count restarts at 0, so n = 1 fails the next counted call.
    failingCode_.store(code);
    failingCall_.store(n);
    callsCounted_.store(0);
    armed_.store(true, std::memory_order_relaxed);
}

std::optional<std::int32_t> FaultPlan::countCall() noexcept {
    const std::size_t failing = failingCall_.load();
    if (failing == 0)
        return std::nullopt;
    // fetch_add returns the old count: with failing = 2, the first call sees 1 and passes, the
    // second sees 2 and gets the code, and later calls pass again.
    if (callsCounted_.fetch_add(1) + 1 != failing)
        return std::nullopt;
    return failingCode_.load();
}

void FaultPlan::holdPiece(std::size_t n, std::chrono::milliseconds duration) {
    holdFor_.store(duration);
    holdReleased_.store(false);
    piecesWritten_.store(0);
    holdAt_.store(n);
    armed_.store(true, std::memory_order_relaxed);
}

void FaultPlan::holdIfDue() noexcept {
    // Counted the same way: with holdAt_ = 3 the third piece waits; 0 never matches.
    if (piecesWritten_.fetch_add(1) + 1 != holdAt_.load())
        return;
    holding_.store(true);
    const auto until = std::chrono::steady_clock::now() + holdFor_.load();
    // Polled each millisecond, so releaseHold() or cancelled file work ends the wait within about
    // a millisecond.
    while (std::chrono::steady_clock::now() < until && !holdReleased_.load() && !FileWorkCancelled())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    holding_.store(false);
}

void FaultPlan::clear() {
    std::lock_guard lock(planLock());
    plan().clear();
    steps().clear();
    failingCall_.store(0);
    callsCounted_.store(0);
    holdAt_.store(0);
    armed_.store(false, std::memory_order_relaxed);
}

std::optional<std::int32_t> FaultPlan::lookup(Operation op, const std::filesystem::path& path) {
    std::lock_guard lock(planLock());
    const auto it = plan().find(keyOf(op, path));
    if (it == plan().end())
        return std::nullopt;
    return it->second;
}

void FaultPlan::runPlannedStep(Operation op, const std::filesystem::path& path) {
    std::function<void()> step;
    {
        std::lock_guard lock(planLock());
        const auto it = steps().find(keyOf(op, path));
        if (it == steps().end())
            return;
        // Copied, so the step can run after the lock is released.
        step = it->second;
    }
    step(); // outside the lock: a step may plan more
}

} // namespace fw::testing
