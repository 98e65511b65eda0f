/*
 * The Qt top-level widget that shows a framework Window. sync() copies the window's WindowState
 * onto the widget: title, flags, menu bar, size, cursor and visibility. Qt's events go the other
 * way, as window operations and window events run through CallFromEventLoop. A ContentWidget child
 * placed below the menu bar takes painting and pointer input, while the widget itself takes close,
 * activation, move and key events. Every call into the window first retains it, so a handler that
 * drops the window cannot free it mid-call. ownerGone() cuts the link from the window's side, and
 * the destructor clears the window's widget pointer from this side.
 */
#include "framework/ui/WindowWidget.h"

#include "framework/ui/EventLoop.h"
#include "framework/ui/GraphicsPainter.h"
#include "framework/ui/InputRun.h"
#include "framework/ui/MouseCursor.h"
#include "framework/ui/PictureImage.h"
#include "framework/ui/WindowCode.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>

namespace fw {
namespace {

namespace op = window_operation;

// The window system's limit on a window's extent; what lies outside it, a
// property record may still hold.
constexpr int kLargestExtent = 32000;
// Clamps a stored width or height to 0..32000, so -5 gives 0 and 40000 gives 32000.
int extent(std::int32_t v) {
    return std::clamp<std::int32_t>(v, 0, kLargestExtent);
}
// Positions may be negative, so they are clamped to -32000..32000 instead.
int place(std::int32_t v) {
    return std::clamp<std::int32_t>(v, -kLargestExtent, kLargestExtent);
}

// Decodes the String's UTF-8 bytes by their size, so no terminating zero is needed.
QString qText(const String& s) {
    return QString::fromUtf8(s.bytes().data(), static_cast<qsizetype>(s.size()));
}

String fwText(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return String(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Every shape other than FingerPointer falls through to the arrow.
Qt::CursorShape shapeOf(MouseCursor::Shape s) {
    switch (s) {
    case MouseCursor::Shape::FingerPointer:
        return Qt::PointingHandCursor;
    case MouseCursor::Shape::StandardPointer:
        break;
    }
    return Qt::ArrowCursor;
}

// Frames 4 to 6 return a frameless window with no title-bar button hints. Every other frame,
// including one not listed (which stays Qt::Window), gets a customised title bar with just the
// buttons the state asks for. The maximize button also needs a resizeable window.
Qt::WindowFlags flagsFor(const WindowState& s) {
    Qt::WindowFlags f = Qt::Window;
    switch (s.frame) {
    case 1: // movable modal
    case 2: // modal dialog
    case 8: // sheet
        f = Qt::Dialog;
        break;
    case 3: // floating
    case 7: // global floating
        f = Qt::Tool;
        break;
    case 4: // plain box
    case 5: // shadowed box
    case 6: // rounded
        return Qt::Window | Qt::FramelessWindowHint |
               (s.staysOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
    default:
        break;
    }
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (s.closeButton)
        f |= Qt::WindowCloseButtonHint;
    if (s.minimizeButton)
        f |= Qt::WindowMinimizeButtonHint;
    if (s.maximizeButton && s.resizeable)
        f |= Qt::WindowMaximizeButtonHint;
    if (s.fullScreenButton)
        f |= Qt::WindowFullscreenButtonHint;
    if (s.staysOnTop)
        f |= Qt::WindowStaysOnTopHint;
    if (!s.shadowVisible)
        f |= Qt::NoDropShadowWindowHint;
    return f;
}

// The content area: it draws the back colour and the backdrop through the
// window's own operations and passes the pointer's doings to the window.
class ContentWidget : public QWidget {
public:
    // Tracking is on so that moves arrive with no button held, for the window's MouseMove.
    ContentWidget(WindowWidget& view) : QWidget(&view), view_(view) {
        setMouseTracking(true);
        setAutoFillBackground(false);
    }

protected:
    // Runs `f` on the window, held for the call, unless it has gone.
    template <class F>
    void onWindow(F&& f) {
        // The window is retained before the call, so a handler that releases the last hold on it
        // does not free it while the call still runs.
        if (Window* w = view_.owner()) {
            const Ref<Window> protector = Ref<Window>::retain(w);
            CallFromEventLoopVoid([&] { f(*w); });
        }
    }

    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        Graphics::Painter surface{painter};
        const QRect r = e->rect();
        onWindow([&](Window& w) {
            // Made here, so that running out of memory for it is caught too.
            const Ref<Graphics> g = make<Graphics>(&surface);
            g->setClassRecord(Graphics::Lookup());
            // The surface goes with this event, whatever a handler does.
            struct EndPaint {
                Graphics& g;
                ~EndPaint() { g.endPaint(); }
            } const ending{*g};
            // The back colour is drawn over the exposed rectangle first, then Paint draws on top
            // of it.
            WindowOperation<op::DrawBackground>(w, WindowOp::DrawBackground)(&w, g, r.x(), r.y(), r.width(),
                                                                             r.height(), 0, 0);
            WindowOperation<op::Paint>(w, WindowOp::Paint)(&w, g);
        });
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        const InputRun run(window());
        onWindow([&](Window& w) {
            // The mouse-down handler's answer decides whether the moves and the release that
            // follow go to the window as drag and mouse-up events.
            tracking_ = WindowOperation<op::CallMouseDown>(w, WindowOp::CallMouseDown)(&w, p.x(), p.y());
        });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        onWindow([&](Window& w) {
            if (tracking_)
                RunWindowEvent<window_event::MouseHook>(w, WindowEvent::MouseDrag, p.x(), p.y());
            else
                WindowOperation<op::MouseMove>(w, WindowOp::MouseMove)(&w, p.x(), p.y());
        });
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        // Tracking is cleared before the window is looked up, so a release always ends it, even
        // when the window has gone.
        const bool tracked = std::exchange(tracking_, false);
        onWindow([&](Window& w) {
            if (tracked)
                RunWindowEvent<window_event::MouseHook>(w, WindowEvent::MouseUp, p.x(), p.y());
        });
    }
    void enterEvent(QEnterEvent*) override {
        onWindow([](Window& w) { WindowOperation<op::MouseEnter>(w, WindowOp::MouseEnter)(&w); });
    }
    void leaveEvent(QEvent*) override {
        onWindow([](Window& w) { WindowOperation<op::MouseExit>(w, WindowOp::MouseExit)(&w); });
    }
    void wheelEvent(QWheelEvent* e) override {
        const QPoint p = e->position().toPoint();
        // Qt gives the angle in eighths of a degree: one notch of 120 becomes 15.
        const QPoint d = e->angleDelta() / 8;
        bool handled = false;
        onWindow([&](Window& w) {
            handled =
                WindowOperation<op::MouseWheel>(w, WindowOp::MouseWheel)(&w, p.x(), p.y(), d.x(), d.y());
        });
        // A wheel event the window did not handle stays unaccepted, so Qt may pass it on.
        e->setAccepted(handled);
    }
    // A person resizing the window: the state follows, and so do the
    // controls locked to the edges that moved.
    void resizeEvent(QResizeEvent* e) override {
        onWindow([&](Window& w) {
            WindowState& s = WindowCode::state(w);
            const QSize now = e->size();
            // A resize that only matches the state's size, such as the one syncSize asks for,
            // changes nothing and raises no events.
            if (now.width() == extent(s.width) && now.height() == extent(s.height))
                return;
            // A stored width of 333 and a new width of 353 give dx = 20 for the locked controls.
            const int dx = now.width() - extent(s.width);
            const int dy = now.height() - extent(s.height);
            s.width = now.width();
            s.height = now.height();
            // Only RectControl controls follow the moved edges; other controls are left where they
            // are.
            for (const Window::NamedControl& c : w.controls())
                if (auto* rect = dynamic_cast<RectControl*>(c.control.get()))
                    rect->contentResized(dx, dy);
            WindowOperation<op::CallResizing>(w, WindowOp::CallResizing)(&w);
            WindowOperation<op::CallResized>(w, WindowOp::CallResized)(&w);
        });
    }

private:
    WindowWidget& view_;
    bool tracking_ = false;
};

} // namespace

// Delete-on-close is off, so closing only hides the widget; it lives until ownerGone's
// deleteLater.
WindowWidget::WindowWidget(Window& owner) : owner_(&owner), content_(new ContentWidget(*this)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

WindowWidget::~WindowWidget() {
    // The window's pointer to this widget is cleared, so the window is not left holding a freed
    // widget.
    if (owner_)
        WindowCode::widget(*owner_) = nullptr;
}

void WindowWidget::ownerGone() {
    // The owner is cleared first, so events that arrive before the deferred delete return early.
    owner_ = nullptr;
    hide();
    deleteLater();
}

int WindowWidget::menuBarHeight() const {
    // The menu bar takes room only while it is shown; hidden or absent, it counts as 0.
    return menuBar_ && menuBar_->isVisible() ? menuBar_->sizeHint().height() : 0;
}

void WindowWidget::sync() {
    if (!owner_)
        return;
    const WindowState& s = owner_->windowState();
    setWindowTitle(qText(s.title));
    syncFlags();
    syncMenuBar();
    syncSize();
    if (s.mouseCursor)
        setCursor(shapeOf(s.mouseCursor->shape()));
    else
        unsetCursor();
    setEnabled(s.enabled);
    setWindowOpacity(std::clamp(static_cast<double>(s.opacity), 0.0, 1.0));
    setAcceptDrops(s.acceptsDrops);
    setAttribute(Qt::WA_ShowWithoutActivating, !s.activateOnShow);
    setUpdatesEnabled(!s.updatesLocked);
    setWindowIcon(s.icon ? QIcon(QPixmap::fromImage(s.icon->image().image)) : QIcon());
    setWindowFilePath(s.documentFile ? QString::fromStdString(s.documentFile->path().string()) : QString());
    setWindowModified(s.contentsChanged);
    // Visibility is applied only once the window is constructed. A shown window whose full-screen
    // state differs from the state's is shown again, which switches it over.
    if (owner_->constructed()) {
        if (s.visible && !isVisible())
            showAsStated();
        else if (!s.visible && isVisible())
            hide();
        else if (s.visible && s.fullScreen != isFullScreen())
            showAsStated();
    }
    content_->update();
}

// Changing the flags hides a shown window, so they are set only when the
// window's own frame properties ask for other flags than last time. Qt
// completes the flags it is given (windowFlags() never equals them), so
// the comparison is with what was last asked for.
void WindowWidget::syncFlags() {
    const Qt::WindowFlags wanted = flagsFor(owner_->windowState());
    if (appliedFlags_ == wanted)
        return;
    appliedFlags_ = wanted;
    const bool shown = isVisible();
    setWindowFlags(wanted);
    if (shown)
        show();
}

// A menu bar takes room only when it has menus to show.
void WindowWidget::syncMenuBar() {
    const WindowState& s = owner_->windowState();
    // Empty menus are added until the count is reached; menus beyond the count are never removed
    // here.
    const std::int32_t menus = s.menuBar ? MenuItem::Count(s.menuBar.get()) : 0;
    if (menus > 0 && s.menuBarVisible) {
        if (!menuBar_)
            menuBar_ = new QMenuBar(this);
        while (menuBar_->actions().size() < menus)
            menuBar_->addMenu(QString());
        menuBar_->show();
    } else if (menuBar_) {
        menuBar_->hide();
    }
}

void WindowWidget::syncSize() {
    const WindowState& s = owner_->windowState();
    const int bar = menuBarHeight();
    const QSize content(extent(s.width), extent(s.height));
    if (menuBar_)
        menuBar_->setGeometry(0, 0, content.width(), bar);
    if (s.resizeable) {
        // The limits are for the content, so the bar's height is added to them. The maximum is
        // expanded to the minimum, so a stored maximum below the minimum cannot conflict with it.
        const QSize least(extent(s.minWidth), extent(s.minHeight) + bar);
        setMinimumSize(least);
        setMaximumSize(QSize(extent(s.maxWidth), extent(s.maxHeight) + bar).expandedTo(least));
    } else {
        setFixedSize(content.width(), content.height() + bar);
    }
    const QSize whole(content.width(), content.height() + bar);
    if (size() != whole)
        resize(whole);
    content_->setGeometry(0, bar, content.width(), content.height());
    // The widget is moved up by the bar's height, so the content's top lands at the stored top;
    // moveEvent records the same point.
    if (owner_->positioned())
        move(place(s.left), place(s.top) - bar);
}

void WindowWidget::showAsStated() {
    if (!owner_)
        return;
    const WindowState& s = owner_->windowState();
    // A non-zero placement with no explicit position centres the window on the primary screen's
    // available area.
    if (s.placement != 0 && !owner_->positioned()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    if (s.fullScreen)
        showFullScreen();
    else if (isFullScreen())
        showNormal();
    else
        show();
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    if (!owner_) {
        e->accept();
        return;
    }
    // A person's close during a run waits for the run's end.
    if (e->spontaneous() && RunUnderWay() && !isModal()) {
        CloseAfterRun(this);
        e->ignore();
        return;
    }
    const Ref<Window> protector = Ref<Window>::retain(owner_);
    // The close is accepted only when UnifiedClose answers true; otherwise the window stays.
    const bool closed = CallFromEventLoop(
        [&] { return WindowOperation<op::UnifiedClose>(*owner_, WindowOp::UnifiedClose)(owner_, false); },
        true);
    e->setAccepted(closed);
}

void WindowWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!owner_)
        return;
    const Ref<Window> protector = Ref<Window>::retain(owner_);
    Window& w = *owner_;
    CallFromEventLoopVoid([&] {
        if (e->type() == QEvent::ActivationChange) {
            if (isActiveWindow())
                WindowOperation<op::CallActivated>(w, WindowOp::CallActivated)(&w);
            else
                WindowOperation<op::CallDeactivated>(w, WindowOp::CallDeactivated)(&w);
        } else if (e->type() == QEvent::WindowStateChange) {
            // Minimized is checked before maximized, so a minimized window that was maximized
            // reports Minimize.
            const WindowEvent event = isMinimized()   ? WindowEvent::Minimize
                                      : isMaximized() ? WindowEvent::Maximize
                                                      : WindowEvent::Restore;
            RunWindowEvent<window_event::Hook>(w, event);
        }
    });
}

void WindowWidget::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (!owner_ || !isVisible())
        return;
    const Ref<Window> protector = Ref<Window>::retain(owner_);
    Window& w = *owner_;
    // The state records the content area's global top-left, not the frame's, which matches the
    // offset syncSize applies.
    const QPoint at = content_->mapToGlobal(QPoint(0, 0));
    WindowState& s = WindowCode::state(w);
    s.left = at.x();
    s.top = at.y();
    CallFromEventLoopVoid([&] { WindowOperation<op::CallMoved>(w, WindowOp::CallMoved)(&w); });
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (!owner_)
        return;
    const Ref<Window> protector = Ref<Window>::retain(owner_);
    Window& w = *owner_;
    // The key's text goes as UTF-8, empty for keys that produce no text.
    const String key = fwText(e->text());
    const InputRun run(this);
    const bool handled =
        CallFromEventLoop([&] { return WindowOperation<op::KeyDown>(w, WindowOp::KeyDown)(&w, key); }, true);
    // A key the window did not handle goes to QWidget's default handling.
    if (!handled)
        QWidget::keyPressEvent(e);
}

WindowWidget* WidgetOf(const Window& w) {
    return w.widget();
}

} // namespace fw
