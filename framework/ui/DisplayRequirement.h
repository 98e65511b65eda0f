#pragma once
// Whether the display platform that Qt is about to start can show a window:
// Qt ends the process when it cannot, and waits for ever on an X server
// that never answers. Each way it would fail is found first and raised as an
// exception that names the cause, which the program reports and shuts down
// after.

namespace fw {

// Returns when one of the platforms QT_QPA_PLATFORM names (X11 when it
// names none) can start; otherwise raises a RuntimeException saying why
// not, and what to do about it.
void RequireDisplay();

} // namespace fw
