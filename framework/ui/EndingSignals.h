#pragma once
// The signals that ask the program to end: SIGTERM, SIGINT and SIGHUP (a
// logout sends the last). Outside a run, one closes the windows as a close
// request does. Inside a run, it ends the run's file work at its next step
// (the copy removes its staging), no box is shown for the rest of the run,
// and the event loop ends with the run; the program then shuts down in order
// and exits with 128 plus the signal's number (framework only).

namespace fw {

// Starts listening, once the GUI application exists; further calls do nothing.
void WatchEndingSignals();

// The signal that ended a run, 0 while none has.
int EndingSignal() noexcept;
// Whether a signal has ended the run, one not yet handled included.
bool RunEndedBySignal();

} // namespace fw
