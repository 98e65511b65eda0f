#pragma once
// Threads made for one piece of file work (a copy, a flush pass) and joined
// before it ends, so that the window's thread never waits on the disk: it
// waits for them in steps of at most 10 ms and lets the window paint between
// steps. Internal to framework/files.

#include <cstddef>
#include <functional>

namespace fw::posix {

// Runs `work` on up to `count` threads made for it and returns once every one
// has finished; the calling thread only waits, the pump running between its
// steps. False, with nothing run, when not one thread could be started.
//
// When the process ends while such work is under way (exit() called from
// inside the pump, as when the display goes), the file work is cancelled and
// the end waits for the threads, so that a copy removes its staging first.
bool runOnThreads(std::size_t count, const std::function<void()>& work) noexcept;

// On a work thread: wakes the thread that waits for it to let the window
// paint now (a piece or a file is done), and returns true; false elsewhere.
bool passPumpToWaiter() noexcept;

} // namespace fw::posix
