#include "framework/ui/PlatformStart.h"

#include "framework/runtime/Exception.h"
#include "framework/ui/RuntimeLifecycle.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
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
    if (type == QtFatalMsg) {
        // Qt would abort on return; the program reports and ends instead.
        std::fprintf(stderr, "%s\n", UnhandledReportLine("RuntimeException", cause(text)).c_str());
        RuntimeExit();
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (starting) {
        held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    if (qtOwn)
        qtOwn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

void StartDisplayPlatform(const std::function<void()>& makeApplication) {
    qtOwn = qInstallMessageHandler(handle);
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
