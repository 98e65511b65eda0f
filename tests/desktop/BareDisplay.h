#pragma once
// An X server's windows as a test reads them when no window manager runs:
// the top-level windows are the root's own children, and a close request is
// the client message that a window manager would send.

#include "tests/desktop/XSession.h"

#include <string>
#include <sys/types.h>

namespace desktop {

class BareDisplay {
public:
    // Opens the display; open() says whether it could.
    explicit BareDisplay(const std::string& name);
    ~BareDisplay();
    BareDisplay(const BareDisplay&) = delete;
    BareDisplay& operator=(const BareDisplay&) = delete;

    bool open() const { return display_ != nullptr; }
    // A viewable top-level window of the process, a dialog (transient for
    // another) or not; kNoWindow when there is none.
    WindowId shownWindow(pid_t pid, bool dialog) const;
    bool viewable(WindowId w) const;
    void requestClose(WindowId w) const;

private:
    ::_XDisplay* display_ = nullptr;
};

} // namespace desktop
