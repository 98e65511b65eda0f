#pragma once
// The desktops the desktop tests run on: a window manager each (openbox,
// xfwm4, metacity), and openbox with the cursor theme people have. Each
// row's session is started at its first test and kept for the rest of the
// suite's tests of that row.

#include "tests/desktop/XSession.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace desktop {

struct DesktopRow {
    const char* name;
    DesktopSetup setup;
};

// Every row, for testing::ValuesIn.
std::span<const DesktopRow> Desktops();
// The row's name as the test's name ends, in place of its bytes.
std::string RowName(const testing::TestParamInfo<DesktopRow>& row);
void PrintTo(const DesktopRow& row, std::ostream* out);

// A row's session with the cursors its clients show, or why there is none.
struct RunningDesktop {
    testing_support::TempFolder home;
    std::unique_ptr<XSession> session;
    std::string whyNot;
    // The core cursor font has two pointing hands, and a theme may too;
    // which one a toolkit picks is its own choice.
    std::vector<CursorImage> hands;
    CursorImage arrow, busy;
};

// The row's desktop, started at the first call; its session is nil, with
// the reason, when its window manager cannot start or a themed row finds
// no theme.
RunningDesktop& DesktopOf(const DesktopRow& row);
// Ends every desktop started; for a suite's TearDownTestSuite.
void StopDesktops();

} // namespace desktop
