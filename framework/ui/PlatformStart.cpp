#include "framework/ui/PlatformStart.h"

#include "framework/runtime/Exception.h"
#include "framework/ui/RuntimeLifecycle.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace fw {
namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

bool starting = false;
std::vector<HeldMessage> held;
QtMessageHandler qtOwn = nullptr;

std::string platformAskedFor() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    return chosen && *chosen ? chosen : "xcb";
}

// What went wrong, in Qt's words: its platform's own message where there is
// one, else the first line of `last`.
std::string detail(const QString& last) {
    for (const HeldMessage& m : held)
        if (m.category.starts_with("qt.qpa") && m.type != QtDebugMsg)
            return m.text.toStdString();
    for (const HeldMessage& m : held)
        if (m.type == QtWarningMsg || m.type == QtCriticalMsg)
            if (!m.text.startsWith(QLatin1String("QStandardPaths:")))
                return m.text.toStdString();
    return last.section(QLatin1Char('\n'), 0, 0).toStdString();
}

std::string cause(const QString& last) {
    return "Qt could not start the display platform " + platformAskedFor() + " (" + detail(last) +
           "); set DISPLAY to a running X server and QT_QPA_PLATFORM to xcb, or run the program under "
           "xvfb-run";
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt would abort on return from a fatal message; the program reports and
    // ends instead.
    if (type == QtFatalMsg)
        EndWithReport(UnhandledReportLine("RuntimeException", cause(text)));
    // Qt waits for ever on a thread of its own that did not start, which
    // happens when memory runs out.
    if (text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        EndWithReport(kOutOfMemoryReport);
    if (starting) {
        held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    if (qtOwn)
        qtOwn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// An exception that nothing can take, in a frame that cannot pass it on
// (Qt's own threads and callbacks, when memory runs out): reported as the
// program reports any, instead of the abort.
[[noreturn]] void reportTerminate() {
    try {
        if (std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        EndWithReport(kOutOfMemoryReport);
    } catch (...) {
        try {
            const Ref<RuntimeException> e = CaughtException();
            EndWithReport(UnhandledReportLine(e->className(), e->message().str()));
        } catch (...) {
            EndWithReport(kOutOfMemoryReport);
        }
    }
    EndWithReport(UnhandledReportLine("RuntimeException", "the program could not go on"));
}

} // namespace

void StartDisplayPlatform(const std::function<void()>& makeApplication) {
    qtOwn = qInstallMessageHandler(handle);
    std::set_terminate(&reportTerminate);
    starting = true;
    makeApplication();
    starting = false;
    if (QGuiApplication::screens().isEmpty()) {
        const std::string why = cause(QStringLiteral("it has no screen to show the window on"));
        held.clear();
        RaiseException(make<RuntimeException>(String(why)));
    }
    for (const HeldMessage& m : std::exchange(held, {})) {
        const QByteArray category = QByteArray::fromStdString(m.category);
        handle(m.type, QMessageLogContext(nullptr, 0, nullptr, category.constData()), m.text);
    }
}

} // namespace fw
