#pragma once
// Qt's start of its display platform, made to end in an exception or in one
// line and exit status 1, never in Qt's abort: the messages Qt writes while
// it starts are held back, a start that leaves no screen raises an exception
// naming the cause, and a fatal message of Qt's (a server that stops taking
// clients just after the trial connection) becomes the program's one line.

#include <functional>

namespace fw {

// Runs `makeApplication`, which makes the GUI application, as above.
void StartDisplayPlatform(const std::function<void()>& makeApplication);

} // namespace fw
