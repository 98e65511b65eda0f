#include "framework/ui/RuntimeLifecycle.h"

#include "framework/runtime/FileTypeRegistry.h"
#include "framework/runtime/Trace.h"
#include "framework/ui/Application.h"
#include "framework/ui/BoxDialog.h"
#include "framework/ui/DisplayRequirement.h"
#include "framework/ui/EndingSignals.h"
#include "framework/ui/EventLoop.h"
#include "framework/ui/StartWatchdog.h"
#include "framework/ui/System.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <thread>

namespace fw {
namespace {

bool unhandledReported = false;
std::thread::id runtimeThread;

bool hasDisplay() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
           !QGuiApplication::screens().isEmpty();
}

} // namespace

void RuntimeInit() {
    Trace("RuntimeInit");
    unhandledReported = false;
    // Past a file-size limit a write then fails with EFBIG, which the copy reports
    // and cleans up after, instead of ending the program with its staging left.
    std::signal(SIGXFSZ, SIG_IGN);
    runtimeThread = std::this_thread::get_id();
}

std::int32_t RuntimeExit() {
    Trace("RuntimeExit");
    ReleaseAppObject();
    ReleaseSystemObject();
    ClearFileTypeRegistrations();
    const bool failed = std::exchange(unhandledReported, false);
    if (const int signal = EndingSignal())
        return 128 + signal;
    return failed ? 1 : 0;
}

void RunFrameworkInitialization(CodeRef entry) {
    Trace("RunFrameworkInitialization");
    if (!QCoreApplication::instance()) {
        const std::optional<std::string> xDisplay = RequireDisplay();
        // Qt's own connection waits for ever on a server that stops answering
        // after the trial connection; the start-up is bounded as a whole.
        std::optional<StartWatchdog> watchdog;
        if (xDisplay)
            watchdog.emplace(UnhandledReportLine("RuntimeException", SilentXServerCause(*xDisplay)),
                             StartUpDeadline());
        EnsureGuiApplication();
    }
    if (entry)
        entry.as<void()>()();
}

void RuntimeInitExternalClasses() {
    Trace("RuntimeInitExternalClasses");
}

std::string UnhandledReportLine(const std::string& className, const std::string& message) {
    return "Unhandled " + className + (message.empty() ? "" : ": " + message);
}

void EndWithReport(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (std::this_thread::get_id() == runtimeThread)
        RuntimeExit();
    std::_Exit(1);
}

void RuntimeUnhandledException(const Ref<RuntimeException>& e) {
    const std::string className = e ? e->className() : "RuntimeException";
    Trace("RuntimeUnhandledException", {className});
    unhandledReported = true;
    const std::string text = UnhandledReportLine(className, e ? e->message().str() : std::string());
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!hasDisplay())
        return;
    try {
        ShowBoxDialog(QString::fromStdString(text));
    } catch (const std::bad_alloc&) {
        // The report stands on standard error; there is no memory to show it.
    }
}

} // namespace fw
