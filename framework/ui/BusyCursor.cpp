#include "framework/ui/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>

namespace fw {
namespace {

using namespace std::chrono_literals;

constexpr auto kBusyAfter = 500ms;

// The run's timer, made on first use: it fires while the run lets the
// window paint, as the pump runs timers.
QTimer* busyTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer(qApp); // goes with the application
        t->setSingleShot(true);
        t->setInterval(kBusyAfter);
        QObject::connect(t, &QTimer::timeout, t, [] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); });
        return t;
    }();
    return timer;
}

bool busyShown() {
    return QGuiApplication::overrideCursor() != nullptr;
}

void endBusy() {
    if (!qGuiApp)
        return;
    busyTimer()->stop();
    if (busyShown())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void BusyCursorRunBegan() {
    if (qGuiApp)
        busyTimer()->start();
}

void BusyCursorBoxShown() {
    endBusy();
}

void BusyCursorRunEnded() {
    endBusy();
}

} // namespace fw
