#pragma once
// The installer's window as the desktop tests point at it: where its button
// lies in the content area (from its record), and when it is ready to be
// pointed at.

#include "tests/desktop/XSession.h"

#include <chrono>

namespace desktop {

inline constexpr int kButtonLeft = 75, kButtonTop = 198, kButtonWidth = 182, kButtonHeight = 59;
inline constexpr int kButtonCentreX = kButtonLeft + kButtonWidth / 2,
                     kButtonCentreY = kButtonTop + kButtonHeight / 2;

// Waits (up to `limit` for each) until the shown window is drawn, its
// button on the backdrop, and the installer has handled what came before;
// whether it is. Mapped is not yet drawn, nor placed for good.
bool AwaitWindowSettled(const XSession& session, WindowId window, std::chrono::milliseconds limit);

} // namespace desktop
