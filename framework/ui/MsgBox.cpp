#include "framework/ui/MsgBox.h"

#include "framework/ui/BoxDialog.h"
#include "framework/ui/EndingSignals.h"

#include <QApplication>
#include <cstdio>

namespace fw {
namespace {
std::function<void(const String&)>& recorder() {
    static std::function<void(const String&)> r;
    return r;
}

} // namespace

void SetMsgBoxRecorderForTesting(std::function<void(const String&)> r) {
    recorder() = std::move(r);
}

// The box dialog of its window (see BoxDialog). Without a GUI application
// the text goes to standard error.
void MsgBox(const String& text) {
    if (RunEndedBySignal())
        return; // the run was ended by a signal: nobody waits for its word
    if (recorder()) {
        recorder()(text);
        return;
    }
    const QString shown = QString::fromUtf8(text.bytes().data(), static_cast<qsizetype>(text.size()));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", shown.toLocal8Bit().constData());
        return;
    }
    ShowBoxDialog(shown);
}

} // namespace fw
