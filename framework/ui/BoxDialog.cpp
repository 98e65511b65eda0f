#include "framework/ui/BoxDialog.h"

#include "framework/ui/BusyCursor.h"
#include "framework/ui/InputRun.h"
#include "framework/ui/QtCall.h"
#include "framework/ui/WindowWidget.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QWindow>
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

bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// A person's input to any window but the box's is dropped while the box is
// up, as the box's modality would drop it.
class InputOnlyForTheBox : public QObject {
public:
    explicit InputOnlyForTheBox(QWidget& box) : box_(box) { qApp->installEventFilter(this); }
    ~InputOnlyForTheBox() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (!e->spontaneous() || !isInput(e->type()))
            return false;
        if (auto* w = qobject_cast<QWidget*>(target))
            return w->window() != &box_;
        if (auto* w = qobject_cast<QWindow*>(target))
            return w != box_.windowHandle();
        return false;
    }

private:
    QWidget& box_;
};

// While the person works in another program, the box shows over its window
// without taking the keyboard from them (a key typed there would answer
// it), and the window asks for their attention. Qt asks the window manager
// to activate every modal window it shows, so this box is not one: it has
// a loop of its own and keeps input from the other windows itself. It takes
// the focus once the person comes back to the installer.
void waitForThePerson(QMessageBox& box, QWidget* owner) {
    box.setWindowModality(Qt::NonModal);
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &box, [&box](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            box.raise();
            box.activateWindow();
        }
    });
    const InputOnlyForTheBox blocked(box);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    if (owner)
        QApplication::alert(owner);
    loop.exec();
}

} // namespace

void ShowBoxDialog(const QString& text) {
    BusyCursorBoxShown();
    std::unique_ptr<QMessageBox> box;
    QWidget* owner = nullptr;
    CallIntoQt([&] {
        owner = boxOwner();
        box = makeBox(text, owner);
    });
    CallIntoQt([&] {
        if (QApplication::activeWindow())
            box->exec();
        else
            waitForThePerson(*box, owner);
    });
}

} // namespace fw
