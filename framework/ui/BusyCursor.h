#pragma once
// The platform's busy cursor over the windows during a run that lasts
// longer than half a second, until the run's first box; the cursor is as
// before once the run is over (framework only).

namespace fw {

// The outermost run has begun: the busy cursor comes in half a second
// unless the run has ended or shown a box by then.
void BusyCursorRunBegan();
// A box shows: the person is to read and answer it with the usual cursor.
void BusyCursorBoxShown();
// The outermost run is over.
void BusyCursorRunEnded();

} // namespace fw
