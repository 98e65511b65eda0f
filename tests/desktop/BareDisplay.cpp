/*
 * Reads an X server's top-level windows when no window manager runs. The constructor opens the
 * display and silences X errors. shownWindow walks the root's children for a viewable window whose
 * _NET_WM_PID matches and whose transient-for hint matches the dialog flag. requestClose sends
 * WM_DELETE_WINDOW straight to the window. The query calls use display_ without a check, so open()
 * should be true before them.
 */
#include "tests/desktop/BareDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktop {
namespace {

// Windows come and go under the test's feet.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// True only when the window has exactly one CARDINAL item in _NET_WM_PID and it equals pid; a
// window with no such property is nobody's.
bool ownedBy(Display* d, Window w, pid_t pid) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                                         &type, &format, &items, &after, &data) == Success &&
                      data && items == 1;
    // Xlib hands 32-bit property items back as longs, so the one item is read as an unsigned long
    // before narrowing to pid_t.
    const bool owned = read && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data)
        XFree(data);
    return owned;
}

} // namespace

BareDisplay::BareDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    // The handler is process-wide in Xlib, so it covers every display the test opens, not only
    // this one.
    XSetErrorHandler(ignoreErrors);
}

BareDisplay::~BareDisplay() {
    if (display_)
        XCloseDisplay(display_);
}

WindowId BareDisplay::shownWindow(pid_t pid, bool dialog) const {
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return kNoWindow;
    WindowId found = kNoWindow;
    // XQueryTree lists children from the bottom of the stack up, and the loop stops at the first
    // match, so the lowest matching window wins.
    for (unsigned i = 0; i < count && found == kNoWindow; ++i) {
        Window owner = None;
        // XGetTransientForHint returns nonzero when the hint is set; comparing that with dialog
        // picks dialogs when dialog is true and plain windows otherwise.
        if (ownedBy(display_, children[i], pid) && viewable(children[i]) &&
            (XGetTransientForHint(display_, children[i], &owner) != 0) == dialog)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

bool BareDisplay::viewable(WindowId w) const {
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

void BareDisplay::requestClose(WindowId w) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &e);
    XFlush(display_);
}

} // namespace desktop
