/*
 * Settled means the pixel 12 px inside the button's left edge differs from the one 12 px outside,
 * and then two pings come back.
 */
#include "tests/desktop/InstallerWindow.h"

#include "harness/WaitFor.h"

namespace desktop {

bool AwaitWindowSettled(const XSession& session, WindowId window, std::chrono::milliseconds limit) {
    const bool drawn = harness::WaitFor(
        [&] {
            return session.pixelAt(window, kButtonLeft + 12, kButtonCentreY) !=
                   session.pixelAt(window, kButtonLeft - 12, kButtonCentreY);
        },
        limit);
    return drawn && session.roundTrip(window, limit);
}

} // namespace desktop
