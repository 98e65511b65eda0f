#pragma once
// The run's hold on the start-up volume (see FileRun.h), and the sweep of
// stale staging entries it allows. Internal to framework/files.

#include "framework/files/SystemCall.h"

#include <filesystem>

namespace fw::posix {

// At the run's first look at the volume whose root folder is `root`: takes an
// exclusive lock on that folder for the rest of the run, waiting (the window
// painting) while another run holds it. Nothing outside a run, or once the
// run holds it.
void holdVolumeForRun(const std::filesystem::path& root);

// Whether the run holds its lock on the open folder `folder`. A copy into
// that folder must not lock it again: two locks of one folder, even in one
// process, wait for each other.
bool runHolds(int folder) noexcept;

// Before the entry at `below` inside the volume at `start` is deleted:
// removes what an interrupted copy left beside it (its staging entry) and
// beside its folder, each folder looked through once per run. Nothing unless
// the run holds that volume: only then can no live copy own them.
void sweepStagingBeside(const std::filesystem::path& start, const std::filesystem::path& below);

} // namespace fw::posix
