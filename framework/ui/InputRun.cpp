/*
 * A module-wide depth counts the nested InputRun objects. Only the outermost construction begins
 * the file run and the busy-cursor timer, and only its destruction ends them, wakes held input and
 * closes the windows queued by CloseAfterRun. `innermost` follows the deepest run's window, and
 * each run restores its outer run's window when it ends.
 */
#include "framework/ui/InputRun.h"

#include "framework/files/FileRun.h"
#include "framework/ui/BusyCursor.h"
#include "framework/ui/CloseRequests.h"
#include "framework/ui/HeldInput.h"

#include <QTimer>
#include <utility>
#include <vector>

namespace fw {
namespace {

int depth = 0;
QPointer<QWidget> innermost;
std::vector<QPointer<QWidget>> closeWhenOver;

// Queued, so that the handler that ended the run has returned to Qt first.
void closeSoon(QWidget* window) {
    QTimer::singleShot(0, window, [window] { window->close(); });
}

} // namespace

InputRun::InputRun(QWidget* window) : outer_(innermost) {
    WatchCloseRequests();
    if (depth == 0) {
        BeginFileRun();
        BusyCursorRunBegan();
    }
    ++depth;
    innermost = window;
}

InputRun::~InputRun() {
    innermost = outer_;
    if (--depth > 0)
        return;
    EndFileRun();
    BusyCursorRunEnded();
    DeliverHeldInputAfterRun();
    // The exchange empties the list before the windows are closed, and QPointer skips any window
    // already destroyed.
    for (const QPointer<QWidget>& w : std::exchange(closeWhenOver, {}))
        if (w)
            closeSoon(w);
}

bool RunUnderWay() {
    return depth > 0;
}

QWidget* WindowOfRun() {
    return depth > 0 ? innermost.data() : nullptr;
}

void CloseAfterRun(QWidget* window) {
    if (depth == 0)
        closeSoon(window);
    else
        closeWhenOver.emplace_back(window);
}

} // namespace fw
