#pragma once
// Input that the window system held back during a run (framework only).

namespace fw {

// Has the event loop take up, once the run is over, what the window system
// held back meanwhile: the X11 platform keeps it aside and would leave it
// there until the next event from the server woke the loop, so a close
// request made just as the run ended would wait for another event.
void DeliverHeldInputAfterRun();

} // namespace fw
