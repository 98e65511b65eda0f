#pragma once
// A real X server of the test's own, with a window manager, and what a
// test reads from it through Xlib: the windows of a process, their map
// state, their properties as the window manager set them, the cursor the
// server shows, round trips through a client or the window manager. Input
// goes through xdotool, as a person's would.

#include "harness/Xvfb.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace desktop {

// An X window's id; kNoWindow for none.
using WindowId = unsigned long;
inline constexpr WindowId kNoWindow = 0;

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};

// The cursor image the server shows at the pointer.
struct CursorImage {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const CursorImage&) const = default;
};

// How a session's desktop is set up: its window manager, and the cursors
// its clients find.
struct DesktopSetup {
    std::string windowManager = "openbox"; // openbox, xfwm4 or metacity
    // The system's cursor theme, as people have it. Without it the clients
    // find no theme and show the server's cursor font.
    bool systemCursorTheme = false;
};

class XSession {
public:
    // Xvfb on a free display and the setup's window manager on it; nil,
    // with the reason in `whyNot`, when either cannot be started. `home`
    // takes what the window manager writes.
    static std::unique_ptr<XSession> Start(const std::filesystem::path& home, const DesktopSetup& setup,
                                           std::string& whyNot);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // DISPLAY and the like, for the children that use this server.
    std::vector<std::string> environment() const;

    // xdotool with these arguments (mousemove, click, ...); true on success.
    bool input(const std::vector<std::string>& args) const;
    // Moves the pointer to a point of the screen and waits until the server
    // has it there.
    void movePointer(int x, int y) const;

    // The whole screen.
    Box screen() const;
    // The windows the window manager manages for the process, oldest first.
    std::vector<WindowId> clientsOf(pid_t pid) const;
    // Whether the window manager stacks `upper` above `lower`, both of them
    // windows it manages.
    bool stackedAbove(WindowId upper, WindowId lower) const;
    WindowId transientFor(WindowId w) const;
    bool viewable(WindowId w) const;
    // Where the window's own area lies on the screen.
    Box placeOf(WindowId w) const;
    // The frame the window manager put around it: its whole box on screen.
    Box frameOf(WindowId w) const;
    std::string title(WindowId w) const;
    // The names in _NET_WM_ALLOWED_ACTIONS, as the window manager set them.
    std::vector<std::string> allowedActions(WindowId w) const;
    bool hasState(WindowId w, const char* state) const;
    // The Motif hints the client set: flags, functions, decorations, ...
    std::vector<unsigned long> motifHints(WindowId w) const;
    // What a maximize button or key of the window manager asks for.
    void requestMaximize(WindowId w) const;
    // What the close button of the frame sends.
    void requestClose(WindowId w) const;
    // Adds or removes a state of the window through the window manager, and
    // waits (up to `limit`) until the window manager shows it has: it has
    // then handled every request sent before. Whether it did.
    bool setStateAndWait(WindowId w, const char* state, bool on, std::chrono::milliseconds limit) const;
    // Pings the window's client as a window manager does, twice, and waits
    // (up to `limit`) for each answer: the client has then handled every
    // event sent to it before (Qt answers a ping as it reads it, and handles
    // the input read with it before it reads the next). Whether it answered.
    bool roundTrip(WindowId w, std::chrono::milliseconds limit) const;
    // The colour (0xRRGGBB) of a point of the window's own area.
    unsigned long pixelAt(WindowId w, int x, int y) const;
    CursorImage cursor() const;
    // The cursors a client of this session shows for these shapes, as a
    // window of the test's shows them: the system theme's in a session with
    // it, the server's cursor font's otherwise.
    enum class Shape { PointingHand, OtherPointingHand, Arrow, Busy };
    CursorImage referenceCursor(Shape shape);
    // The server's cursor font's shape, whatever the theme.
    CursorImage fontCursor(Shape shape);

    // From now on the session hears of the window's unmapping.
    void watch(WindowId w);
    // How often the watched window was unmapped or destroyed since the last
    // call.
    int unmapsSinceLastLook(WindowId w);

private:
    XSession() = default;
    unsigned long atom(const char* name) const;
    // environment() but DISPLAY: what the window manager needs as well.
    std::vector<std::string> desktopVariables() const;
    // The image of a cursor shown by a window of the test's under the pointer.
    CursorImage shown(unsigned long cursor);

    std::unique_ptr<harness::Xvfb> server_;
    std::filesystem::path home_;
    DesktopSetup setup_;
    ::_XDisplay* display_ = nullptr;
};

} // namespace desktop
