#pragma once
// A run, as the file services see it: the window system's handling of one
// press, from its start to its end. While a run is under way, the file
// services hold the start-up volume for it, from the run's first look at
// the volume (Volume(0)) to its end: a run of another copy of the program on
// the same volume waits for it, the window painting meanwhile, so that two
// runs never change one volume at once. Under that lock, a delete also
// removes the staging entries that an interrupted copy left beside the entry
// and beside its folder.
//
// A run's file work can be ended early (a signal that ends the program): the
// copy under way stops at its next piece or entry, removes its staging, and
// fails with ECANCELED, as does every later copy or delete.

namespace fw {

// Called by the window system around its outermost run; runs do not nest here.
void BeginFileRun() noexcept;
void EndFileRun() noexcept;
// Safe in a signal handler.
bool FileRunUnderWay() noexcept;

// Safe in a signal handler; there is no way back.
void CancelFileWork() noexcept;
bool FileWorkCancelled() noexcept;

} // namespace fw
