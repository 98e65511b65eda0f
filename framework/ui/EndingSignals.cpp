#include "framework/ui/EndingSignals.h"

#include "framework/files/FileRun.h"
#include "framework/ui/InputRun.h"
#include "framework/ui/WindowWidget.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace fw {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only notes the signal; the window's thread acts on it when
// it next handles events (in the event loop, a box's loop, or the pump of a
// long copy). Written by the handler, read by the notifier.
int notePipe[2] = {-1, -1};
int endingSignal = 0;
// Set in a note for a signal that came inside a run.
constexpr unsigned char kInsideRun = 0x80;

void noteSignal(int signal) {
    const int saved = errno;
    unsigned char note = static_cast<unsigned char>(signal);
    // Ends the copy at its next piece even while the window's thread waits.
    if (FileRunUnderWay()) {
        CancelFileWork();
        note |= kInsideRun;
    }
    (void)!::write(notePipe[1], &note, 1);
    errno = saved;
}

void endRun(int signal) {
    if (endingSignal == 0)
        endingSignal = signal;
    CancelFileWork();
    // Ends every event loop now running (a box's among them), and the main
    // loop as soon as the run returns to it; a loop started later ends at once.
    QCoreApplication::exit(128 + signal);
}

void closeWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<WindowWidget*>(w) && w->isVisible())
            CloseAfterRun(w);
}

void readNotes() {
    unsigned char note = 0;
    while (notePipe[0] >= 0 && ::read(notePipe[0], &note, 1) == 1) {
        if ((note & kInsideRun) != 0 || RunUnderWay() || endingSignal != 0)
            endRun(note & ~kInsideRun);
        else
            closeWindows();
    }
}

} // namespace

void WatchEndingSignals() {
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    if (::pipe2(notePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Kept for the rest of the process, as the application is.
    auto* notifier = new QSocketNotifier(notePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { readNotes(); });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals)
        ::sigaction(signal, &action, nullptr);
}

int EndingSignal() noexcept {
    return endingSignal;
}

bool RunEndedBySignal() {
    readNotes(); // one that came since the window's thread last handled events
    return endingSignal != 0;
}

} // namespace fw
