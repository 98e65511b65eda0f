#pragma once
// Long file work (a copy of many or large files) runs on threads of its own
// while the caller's thread waits; the waiting thread calls the pump now and
// then, so that the window system can repaint meanwhile. The window system
// sets the pump; nothing is called when none is set, nor on a work thread.

#include <chrono>

namespace fw {

using WorkPump = void (*)();
void SetFileWorkPump(WorkPump pump) noexcept;
// How long the pump rests between runs: about one frame, often enough to look
// alive, rare enough to cost nothing. Tests may set another pace (zero: at
// every chance the file work gives it).
inline constexpr std::chrono::milliseconds kFileWorkPumpInterval{16};
void SetFileWorkPumpIntervalForTesting(std::chrono::milliseconds interval) noexcept;

namespace posix {
// Calls the pump when some time has passed since it last ran.
void pumpIfDue() noexcept;
// How long until the pump is due on this thread: a thread that waits for
// file work wakes then, not a step later. Zero when it is due now; the
// longest duration when no pump is set.
std::chrono::steady_clock::duration untilPumpDue() noexcept;
} // namespace posix

} // namespace fw
