#pragma once
// Whether the display platform that Qt is about to start can show a window:
// Qt ends the process when it cannot, and waits for ever on an X server
// that never answers. Each way it would fail is found first and raised as an
// exception that names the cause, which the program reports and shuts down
// after.

#include <optional>
#include <string>

namespace fw {

// Returns when one of the platforms QT_QPA_PLATFORM names (X11 when it
// names none) can start, with the X display whose server took the trial
// connection when that platform is X11 (none for the others); otherwise
// raises a RuntimeException saying why not, and what to do about it.
std::optional<std::string> RequireDisplay();

// Why the X server of `display` takes no window when it took a connection
// and never answered.
std::string SilentXServerCause(const std::string& display);

} // namespace fw
