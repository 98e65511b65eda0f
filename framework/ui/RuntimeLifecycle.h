#pragma once
// The runtime's start and shut-down, the framework's initialisation around
// the program's start-up routine, and the report of an exception that no
// handler of the program took.

#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// Readies the runtime for the class set-up; a new run starts with no
// unhandled exception reported.
void RuntimeInit();
// Shuts the runtime down: lets go of the application object, the system
// object and the file type registrations. Returns 128 plus the signal's
// number when a signal ended a run (EndingSignals.h), else 1 when an
// unhandled exception was reported during the run, 0 otherwise.
std::int32_t RuntimeExit();

// Makes the GUI application, then calls `entry` (a routine without
// parameters or result) back once; a nil entry is not called. Where there is
// no display to show a window on (and Qt's platform needs one), raises an
// exception that says so and how to give one, instead of letting Qt abort.
// An X server that stops answering while Qt starts on it ends the process
// with one line and exit status 1, 4.5 s after the process started.
void RunFrameworkInitialization(CodeRef entry);

// The framework's external classes; this framework has none to set up.
void RuntimeInitExternalClasses();

// The one line that reports an exception of that class and message.
std::string UnhandledReportLine(const std::string& className, const std::string& message);
// The line for running out of memory, made without allocating.
inline constexpr std::string_view kOutOfMemoryReport = "Unhandled std::bad_alloc: std::bad_alloc";

// For where Qt cannot go on and no exception can be passed on: writes
// `line` to standard error, shuts the runtime down when called on the
// thread that initialised it, and ends the process with status 1.
[[noreturn]] void EndWithReport(std::string_view line);

// Writes the exception's class and message to standard error and, when the
// application has a display, shows them in a message box; then returns.
void RuntimeUnhandledException(const Ref<RuntimeException>& e);

} // namespace fw
