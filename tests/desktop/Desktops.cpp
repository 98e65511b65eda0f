/*
 * Holds the table of desktop rows and starts each row's session lazily, keeping it in a name-keyed
 * map until StopDesktops clears it. A row whose session fails is still kept, with whyNot set, so
 * later tests of that row do not start it again.
 */
#include "tests/desktop/Desktops.h"

#include <map>

namespace desktop {
namespace {

const DesktopRow kDesktops[] = {
    {"openbox", {.windowManager = "openbox"}},
    {"xfwm4", {.windowManager = "xfwm4"}},
    {"metacity", {.windowManager = "metacity"}},
    {"openboxWithTheSystemCursorTheme", {.windowManager = "openbox", .systemCursorTheme = true}},
};

// A function-local static, so the map exists at its first use whatever the order of static
// initialisation.
std::map<std::string, std::unique_ptr<RunningDesktop>>& started() {
    static std::map<std::string, std::unique_ptr<RunningDesktop>> desktops;
    return desktops;
}

} // namespace

std::span<const DesktopRow> Desktops() {
    return kDesktops;
}

std::string RowName(const testing::TestParamInfo<DesktopRow>& row) {
    return row.param.name;
}

void PrintTo(const DesktopRow& row, std::ostream* out) {
    *out << row.name;
}

RunningDesktop& DesktopOf(const DesktopRow& row) {
    // operator[] makes an empty entry for a new name, so the first call for a row falls through to
    // the start below.
    std::unique_ptr<RunningDesktop>& d = started()[row.name];
    if (d)
        return *d;
    d = std::make_unique<RunningDesktop>();
    d->session = XSession::Start(d->home.path(), row.setup, d->whyNot);
    if (!d->session)
        return *d;
    d->hands = {d->session->referenceCursor(XSession::Shape::PointingHand),
                d->session->referenceCursor(XSession::Shape::OtherPointingHand)};
    d->arrow = d->session->referenceCursor(XSession::Shape::Arrow);
    d->busy = d->session->referenceCursor(XSession::Shape::Busy);
    // A themed row whose pointing hand equals the font's own hand means the theme was not found;
    // the session is dropped and the reason kept.
    if (row.setup.systemCursorTheme &&
        d->hands.front() == d->session->fontCursor(XSession::Shape::PointingHand)) {
        d->whyNot = "the system has no cursor theme with a pointing hand of its own (install "
                    "adwaita-icon-theme)";
        d->session.reset();
    }
    return *d;
}

void StopDesktops() {
    // Destroys every RunningDesktop; its members go in reverse order, so the session ends before
    // its home folder.
    started().clear();
}

} // namespace desktop
