// The whole program, as its executable runs it, with test hooks that only a
// test may set: the application file, a piece of the copy held in the fault
// plan, the message boxes written to a file, and one press of the window's
// button as soon as the event loop runs (the window is closed after the
// run). Driven by tests/support/ProgramChild.
//
//   PROGRAM_CHILD_APPLICATION_FILE  the application file (its bundle's resources are copied)
//   PROGRAM_CHILD_HOLD_PIECE        n: the copy's n-th piece is held (up to a minute)
//   PROGRAM_CHILD_RELEASE           a path: the hold ends once something is there
//   PROGRAM_CHILD_MESSAGES          a file each box's text is appended to, one a line;
//                                   none: the boxes are shown
//   PROGRAM_CHILD_NO_PRESS          set: nothing is pressed, the window stays open
//   PROGRAM_CHILD_TELL              what to write to descriptor 3, once, when it happens:
//                                   "loop" (the event loop runs), "run" (the press's run is
//                                   under way) or "box" (a box of the run is shown)

#include "app/Program.h"
#include "framework/files/FaultPlan.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/String.h"
#include "framework/ui/EventLoopTesting.h"
#include "framework/ui/InputRun.h"
#include "framework/ui/MsgBox.h"
#include "tests/support/PressButton.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Calls `act` once, on the event loop, when `ready` first holds.
void onceWhen(std::function<bool()> ready, std::function<void()> act) {
    auto* timer = new QTimer(QApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), act = std::move(act)] {
        if (!ready())
            return;
        timer->stop();
        act();
    });
    timer->start(2);
}

void tell(const std::string& what) {
    const std::string line = what + "\n";
    (void)!::write(3, line.data(), line.size());
}

// Whether `what` has happened, for PROGRAM_CHILD_TELL.
bool happened(const std::string& what) {
    if (what == "run")
        return fw::RunUnderWay();
    if (what == "box")
        return fw::RunUnderWay() && QApplication::activeModalWidget();
    return what == "loop";
}

void watchTheRun() {
    if (const char* release = setting("PROGRAM_CHILD_RELEASE")) {
        const std::filesystem::path go = release;
        onceWhen([go] { return std::filesystem::exists(go); }, [] { fw::testing::FaultPlan::releaseHold(); });
    }
    if (const char* told = setting("PROGRAM_CHILD_TELL")) {
        const std::string what = told;
        onceWhen([what] { return happened(what); }, [what] { tell(what); });
    }
}

} // namespace

int main() {
    if (const char* file = setting("PROGRAM_CHILD_APPLICATION_FILE"))
        fw::SetApplicationFileForTesting(file);
    if (const char* piece = setting("PROGRAM_CHILD_HOLD_PIECE"))
        fw::testing::FaultPlan::holdPiece(std::strtoul(piece, nullptr, 10), std::chrono::minutes(1));
    if (const char* messages = setting("PROGRAM_CHILD_MESSAGES")) {
        const std::string path = messages;
        fw::SetMsgBoxRecorderForTesting(
            [path](const fw::String& text) { std::ofstream(path, std::ios::app) << text.str() << '\n'; });
    }
    fw::SetEventLoopIdleHookForTesting([] {
        watchTheRun();
        if (setting("PROGRAM_CHILD_NO_PRESS"))
            return;
        testing_support::pressTheButton();
        fw::CloseAllWindows();
    });
    return programMain();
}
