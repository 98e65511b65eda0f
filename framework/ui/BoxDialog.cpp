#include "framework/ui/BoxDialog.h"

#include "framework/ui/BusyCursor.h"
#include "framework/ui/InputRun.h"
#include "framework/ui/QtCall.h"
#include "framework/ui/WindowWidget.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

namespace fw {
namespace {

// The window a message box belongs to: the one whose run shows it, else the
// active window, else a shown one of the framework's; nil when none is shown.
QWidget* boxOwner() {
    if (QWidget* w = WindowOfRun())
        return w;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<WindowWidget*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// A dialog of its window: transient for it and centred over it, with only a
// close button in its frame. It has no title, as a note that belongs to a
// window needs none, so the frame has nothing to cut short; X11 window
// managers show the application's name for an empty title, so it is a
// blank. Modal for the whole application; the text is shown as it is, never
// read as markup.
std::unique_ptr<QMessageBox> makeBox(const QString& text, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Ok, owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// While the person works in another program, the box shows over its window
// without taking the keyboard from them (a key typed there would answer
// it); the window asks for their attention, and the box takes the focus
// once they come back to the installer.
void waitForThePerson(QMessageBox& box, QWidget* owner) {
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &box, [&box](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            box.raise();
            box.activateWindow();
        }
    });
    if (owner)
        QApplication::alert(owner);
}

} // namespace

void ShowBoxDialog(const QString& text) {
    BusyCursorBoxShown();
    std::unique_ptr<QMessageBox> box;
    CallIntoQt([&] {
        QWidget* owner = boxOwner();
        box = makeBox(text, owner);
        if (!QApplication::activeWindow())
            waitForThePerson(*box, owner);
    });
    CallIntoQt([&] { box->exec(); });
}

} // namespace fw
