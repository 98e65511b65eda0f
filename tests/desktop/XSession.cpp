/*
 * Runs an Xvfb server with a window manager and reads it through one Xlib connection. Start checks
 * the tools, starts the server with the desktop variables, and opens the display with XFIXES for
 * cursor images. The other methods read EWMH properties, send client messages to the window
 * manager or a window, and wait on the server's answers. Unmap counting shares the one
 * connection's event queue with roundTrip's ping answers.
 */
#include "tests/desktop/XSession.h"

#include "harness/ChildProcess.h"
#include "harness/WaitFor.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace desktop {
namespace {

// Windows come and go under the test's feet; a request on one that has
// gone is no fault of the test's.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Reads up to 4096 items of a property; a missing property, another type, or a format other than 8
// or 32 gives an empty vector.
template <class T>
std::vector<T> property(Display* d, Window w, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<T> out;
    if (XGetWindowProperty(d, w, name, 0, 4096, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (actualType == type) {
            if (format == 32) {
                // Xlib returns 32-bit items as an array of longs, whatever the server's item size,
                // so they are read as unsigned long.
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                out.assign(values, values + count);
            } else if (format == 8) {
                out.assign(data, data + count);
            }
        }
        XFree(data);
    }
    return out;
}

} // namespace

namespace {

// How each window manager of the table starts on a bare X server with no
// session manager. xfwm4's compositor stays off, so that windows are drawn
// straight to the screen, where the test reads them.
std::vector<std::string> windowManagerCommand(const std::string& name) {
    if (name == "openbox")
        return {"openbox", "--sm-disable"};
    if (name == "xfwm4")
        return {"xfwm4", "--compositor=off", "--sm-client-disable"};
    if (name == "metacity")
        return {"metacity", "--replace", "--sm-disable"};
    return {};
}

} // namespace

std::unique_ptr<XSession> XSession::Start(const std::filesystem::path& home, const DesktopSetup& setup,
                                          std::string& whyNot) {
    if (!harness::OnPath("xdotool")) {
        whyNot = "xdotool is not installed (scripts/install-deps.sh installs it)";
        return nullptr;
    }
    // An unknown manager name gives an empty command, which stops the start here before any server
    // runs.
    const std::vector<std::string> windowManager = windowManagerCommand(setup.windowManager);
    if (windowManager.empty()) {
        whyNot = "no window manager of the table is named " + setup.windowManager;
        return nullptr;
    }
    std::unique_ptr<XSession> s(new XSession);
    // home_ and setup_ are set first because desktopVariables, called just below for the window
    // manager's environment, reads both.
    s->home_ = home;
    s->setup_ = setup;
    s->server_ = std::make_unique<harness::Xvfb>(
        harness::XvfbOptions{.logFolder = home,
                             .windowManager = windowManager,
                             .windowManagerEnvironment = s->desktopVariables()});
    if (!s->server_->failure().empty()) {
        whyNot = s->server_->failure();
        return nullptr;
    }
    const std::string& name = s->server_->display();
    s->display_ = XOpenDisplay(name.c_str());
    // major and minor are the XFIXES version this client asks for; the server answers with the
    // version it grants.
    int fixesEvent = 0, fixesError = 0, major = 5, minor = 0;
    if (!s->display_ || !XFixesQueryExtension(s->display_, &fixesEvent, &fixesError) ||
        !XFixesQueryVersion(s->display_, &major, &minor)) {
        whyNot = "cannot open Xvfb's display " + name + " with the XFIXES extension";
        // Returning drops s, and its destructor closes the display if it was opened.
        return nullptr;
    }
    XSetErrorHandler(ignoreErrors);
    // Clients answer a ping on the root window.
    XSelectInput(s->display_, DefaultRootWindow(s->display_), StructureNotifyMask | SubstructureNotifyMask);
    return s;
}

XSession::~XSession() {
    if (display_)
        XCloseDisplay(display_);
}

std::vector<std::string> XSession::environment() const {
    std::vector<std::string> variables = desktopVariables();
    // DISPLAY goes first; the remaining variables are the window manager's own.
    variables.insert(variables.begin(), "DISPLAY=" + server_->display());
    return variables;
}

std::vector<std::string> XSession::desktopVariables() const {
    std::vector<std::string> variables{
        "HOME=" + home_.string(), "XDG_CONFIG_HOME=" + (home_ / "config").string(),
        "XDG_CACHE_HOME=" + (home_ / "cache").string(), "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"};
    // Without a cursor theme, clients show the server's own cursor shapes.
    if (!setup_.systemCursorTheme)
        variables.insert(variables.end(),
                         {"XCURSOR_PATH=" + (home_ / "no-cursor-themes").string(), "XCURSOR_THEME"});
    return variables;
}

unsigned long XSession::atom(const char* name) const {
    return XInternAtom(display_, name, False);
}

bool XSession::input(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // True when RunCommand gives back a value within the 20 second limit.
    return harness::RunCommand(argv, environment(), std::chrono::seconds(20)).has_value();
}

void XSession::movePointer(int x, int y) const {
    input({"mousemove", std::to_string(x), std::to_string(y)});
    // The result of the wait is not checked; after 2 s the method returns wherever the pointer is.
    harness::WaitFor(
        [&] {
            Window root = None, child = None;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned mask = 0;
            XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY,
                          &mask);
            return rootX == x && rootY == y;
        },
        std::chrono::seconds(2));
}

Box XSession::screen() const {
    return placeOf(DefaultRootWindow(display_));
}

std::vector<WindowId> XSession::clientsOf(pid_t pid) const {
    std::vector<WindowId> out;
    // Only windows in the window manager's _NET_CLIENT_LIST count, so unmanaged windows such as
    // override-redirect ones are never returned.
    for (Window w :
         property<Window>(display_, DefaultRootWindow(display_), atom("_NET_CLIENT_LIST"), XA_WINDOW)) {
        const auto owner = property<unsigned long>(display_, w, atom("_NET_WM_PID"), XA_CARDINAL);
        // A window with no _NET_WM_PID is skipped rather than matched.
        if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid)
            out.push_back(w);
    }
    return out;
}

bool XSession::stackedAbove(WindowId upper, WindowId lower) const {
    // The window manager's list runs from the bottom of the stack up.
    const std::vector<Window> stack =
        property<Window>(display_, DefaultRootWindow(display_), atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    const auto u = std::find(stack.begin(), stack.end(), upper),
               l = std::find(stack.begin(), stack.end(), lower);
    // Iterators compare by position; with stack {A, B, C}, stackedAbove(C, A) is true and
    // stackedAbove(A, C) false, and a window not in the list gives false.
    return u != stack.end() && l != stack.end() && u > l;
}

WindowId XSession::transientFor(WindowId w) const {
    Window parent = None;
    // None when the hint is unset or the window has gone.
    return XGetTransientForHint(display_, w, &parent) ? parent : None;
}

bool XSession::viewable(WindowId w) const {
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

Box XSession::placeOf(WindowId w) const {
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = None;
    // Translating the window's origin to the root gives its place on screen; an empty Box when the
    // window has gone.
    if (!XGetWindowAttributes(display_, w, &a) ||
        !XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

Box XSession::frameOf(WindowId w) const {
    const Window root = DefaultRootWindow(display_);
    Window frame = w;
    // Climbs parents until the next one is the root; with a reparenting window manager the last
    // window below the root is its frame, and without one the window itself.
    for (;;) {
        Window rootReturn = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, frame, &rootReturn, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        frame = parent;
    }
    return placeOf(frame);
}

std::string XSession::title(WindowId w) const {
    const auto bytes = property<unsigned char>(display_, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    // Empty when the window has no _NET_WM_NAME in UTF8_STRING.
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> XSession::allowedActions(WindowId w) const {
    std::vector<std::string> out;
    for (Atom a : property<Atom>(display_, w, atom("_NET_WM_ALLOWED_ACTIONS"), XA_ATOM)) {
        char* name = XGetAtomName(display_, a);
        if (name) {
            out.emplace_back(name);
            XFree(name);
        }
    }
    return out;
}

bool XSession::hasState(Window w, const char* state) const {
    const Atom wanted = atom(state);
    for (Atom a : property<Atom>(display_, w, atom("_NET_WM_STATE"), XA_ATOM))
        if (a == wanted)
            return true;
    return false;
}

std::vector<unsigned long> XSession::motifHints(WindowId w) const {
    const Atom hints = atom("_MOTIF_WM_HINTS");
    // The property's type atom is its own name, so the same atom is passed for both.
    return property<unsigned long>(display_, w, hints, hints);
}

namespace {

// Sends a 32-bit client message about `about` to `to`.
void sendClientMessage(Display* display, Window to, long mask, Window about, Atom type,
                       std::initializer_list<long> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    // Unused data slots stay zero from the value-initialised event.
    std::copy(data.begin(), data.end(), e.xclient.data.l);
    XSendEvent(display, to, False, mask, &e);
    XFlush(display);
}

} // namespace

void XSession::requestMaximize(WindowId w) const {
    // To the window manager, as an application asks (1: add; the last 1: from an application).
    sendClientMessage(display_, DefaultRootWindow(display_),
                      SubstructureRedirectMask | SubstructureNotifyMask, w, atom("_NET_WM_STATE"),
                      {1, static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")),
                       static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")), 1});
}

void XSession::requestClose(WindowId w) const {
    // To the window itself, as a window manager asks.
    sendClientMessage(display_, w, NoEventMask, w, atom("WM_PROTOCOLS"),
                      {static_cast<long>(atom("WM_DELETE_WINDOW")), CurrentTime});
}

bool XSession::setStateAndWait(WindowId w, const char* state, bool on,
                               std::chrono::milliseconds limit) const {
    sendClientMessage(display_, DefaultRootWindow(display_),
                      SubstructureRedirectMask | SubstructureNotifyMask, w, atom("_NET_WM_STATE"),
                      {on ? 1 : 0, static_cast<long>(atom(state)), 0, 1});
    // Waits until the window manager's _NET_WM_STATE shows the change, up to limit.
    return harness::WaitFor([&] { return hasState(w, state) == on; }, limit);
}

bool XSession::roundTrip(WindowId w, std::chrono::milliseconds limit) const {
    // A counter shared by every call gives each ping its own number, so an answer left over from
    // an earlier ping that timed out never counts for the present one.
    static long pings = 0;
    const Atom protocols = atom("WM_PROTOCOLS"), pingAtom = atom("_NET_WM_PING");
    for (int round = 0; round < 2; ++round) {
        const long ping = ++pings;
        sendClientMessage(display_, w, NoEventMask, w, protocols,
                          {static_cast<long>(pingAtom), ping, static_cast<long>(w)});
        const bool answered = harness::WaitFor(
            [&] {
                XEvent e;
                // Drains ClientMessage events queued for the root, discarding the ones that do not
                // match, until the answer to this ping turns up.
                while (XCheckTypedWindowEvent(display_, DefaultRootWindow(display_), ClientMessage, &e))
                    if (e.xclient.message_type == protocols &&
                        static_cast<Atom>(e.xclient.data.l[0]) == pingAtom && e.xclient.data.l[1] == ping)
                        return true;
                return false;
            },
            limit);
        if (!answered)
            return false;
    }
    return true;
}

unsigned long XSession::pixelAt(WindowId w, int x, int y) const {
    XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    // Only the low 24 bits are kept, so the result reads as 0xRRGGBB; 0 when the image cannot be
    // read.
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

CursorImage XSession::cursor() const {
    CursorImage out;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display_)) {
        out.width = image->width;
        out.height = image->height;
        out.hotX = image->xhot;
        out.hotY = image->yhot;
        // The size_t cast keeps width times height from overflowing int; XFixes gives one ARGB
        // value per pixel.
        out.pixels.assign(image->pixels, image->pixels + std::size_t(image->width) * image->height);
        XFree(image);
    }
    return out;
}

namespace {

unsigned glyphOf(XSession::Shape shape) {
    // Each shape maps to a glyph of the X cursor font; any shape not listed takes the left
    // pointer.
    return shape == XSession::Shape::PointingHand        ? XC_hand2
           : shape == XSession::Shape::OtherPointingHand ? XC_hand1
           : shape == XSession::Shape::Busy              ? XC_watch
                                                         : XC_left_ptr;
}

} // namespace

CursorImage XSession::referenceCursor(Shape shape) {
    if (!setup_.systemCursorTheme)
        return fontCursor(shape);
    // Xlib hands the cursor font's shapes to the cursor theme, as it does
    // for every client.
    const Cursor c = XCreateFontCursor(display_, glyphOf(shape));
    const CursorImage image = shown(c);
    XFreeCursor(display_, c);
    return image;
}

CursorImage XSession::fontCursor(Shape shape) {
    // The shape and its mask from two loads of the font, as no themed
    // cursor is made: Xlib then leaves the glyphs to the server.
    const Font shapeFont = XLoadFont(display_, "cursor"), maskFont = XLoadFont(display_, "cursor");
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xffff;
    const Cursor c =
        XCreateGlyphCursor(display_, shapeFont, maskFont, glyphOf(shape), glyphOf(shape) + 1, &black, &white);
    XUnloadFont(display_, shapeFont);
    XUnloadFont(display_, maskFont);
    const CursorImage image = shown(c);
    XFreeCursor(display_, c);
    return image;
}

CursorImage XSession::shown(unsigned long cursor) {
    const Window root = DefaultRootWindow(display_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.cursor = cursor;
    // Override-redirect keeps the window manager from framing or moving the window, so its 100 by
    // 100 area stays at 900, 650.
    const Window w = XCreateWindow(display_, root, 900, 650, 100, 100, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWCursor, &attributes);
    XMapRaised(display_, w);
    XSync(display_, False);
    // 950, 700 is the window's centre, 900 + 50 and 650 + 50, so the server shows the window's
    // cursor there.
    movePointer(950, 700);
    CursorImage image;
    harness::WaitFor(
        [&] {
            const CursorImage now = this->cursor();
            // Steady when two reads in a row match and are not empty; the first read never matches
            // the empty starting image.
            const bool steady = now == image && !now.pixels.empty();
            image = now;
            return steady;
        },
        std::chrono::seconds(2));
    XDestroyWindow(display_, w);
    // XSync makes the window's destruction reach the server before the next cursor is read.
    XSync(display_, False);
    return image;
}

void XSession::watch(WindowId w) {
    // StructureNotifyMask brings the window's UnmapNotify and DestroyNotify events to this
    // connection; watch must come before unmapsSinceLastLook.
    XSelectInput(display_, w, StructureNotifyMask);
    XSync(display_, False);
}

int XSession::unmapsSinceLastLook(WindowId w) {
    // XSync brings every event the server has sent into the queue before the drain below.
    XSync(display_, False);
    int count = 0;
    // Drains the whole queue, so events for other windows, the root's ping answers among them, are
    // read and dropped here.
    while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if ((e.type == UnmapNotify && e.xunmap.window == w) ||
            (e.type == DestroyNotify && e.xdestroywindow.window == w))
            ++count;
    }
    return count;
}

} // namespace desktop
