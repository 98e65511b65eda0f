/*
 * Checks, before Qt starts, that some display platform can show a window. RequireDisplay takes the
 * platforms from QT_QPA_PLATFORM in order, or xcb when it is empty, and asks platformCause about
 * each one. It stops at the first platform with no cause. For xcb, xServerCause makes a trial
 * connection bounded by kTrialLimit and turns the kind of answer into advice; for a refusal it
 * also looks at the server's reason text. When no platform can start, all the causes are joined
 * into one RuntimeException.
 */
#include "framework/ui/DisplayRequirement.h"

#include "framework/runtime/Exception.h"
#include "framework/ui/PlatformPlugins.h"
#include "framework/ui/XServerTrial.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
namespace {

using namespace std::chrono_literals;

// Leaves room within the 5 s that start-up may take for Qt's own start.
constexpr auto kTrialLimit = 3s;

// An unset variable reads as empty, so unset and set-to-empty are treated alike everywhere below.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Plain substring search that is case-sensitive, which is why callers pass each capitalisation
// they want to catch.
bool mentions(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

// WAYLAND_DISPLAY being set shows a Wayland session whose Xwayland could serve, so the advice
// points there.
std::string noDisplay() {
    // Someone on a Wayland desktop has WAYLAND_DISPLAY set already.
    if (!variable("WAYLAND_DISPLAY").empty())
        return "there is no X display to show the window on (DISPLAY is not set); set DISPLAY to an X server "
               "(the desktop's Xwayland), or run the program under xvfb-run";
    return "there is no display to show the window on; set DISPLAY to an X server (or WAYLAND_DISPLAY), or "
           "run the program under xvfb-run";
}

// Why the X server that DISPLAY names takes no window; none when it does.
std::optional<std::string> xServerCause() {
    const std::string display = variable("DISPLAY");
    // With no DISPLAY there is nothing to try, so no trial connection is made.
    if (display.empty())
        return noDisplay();
    const XServerAnswer answer = TryXServer(kTrialLimit);
    const std::string server = "the X server of the display " + display;
    switch (answer.kind) {
    case XServerAnswer::Kind::Accepted:
        return std::nullopt;
    case XServerAnswer::Kind::NotReached:
        return "the display " + display +
               " cannot be reached to show the window on; start its X server, set DISPLAY to a running one, "
               "or run the program under xvfb-run";
    case XServerAnswer::Kind::Silent:
        return SilentXServerCause(display);
    case XServerAnswer::Kind::Malformed:
        return "DISPLAY=" + display +
               " is not a display name (one looks like :0 or host:0); set DISPLAY to a running X server's, "
               "or "
               "run the program under xvfb-run";
    case XServerAnswer::Kind::NoSuchScreen:
        // The screen number is the text after the last dot: for DISPLAY=host:1.2 the message names
        // screen 2.
        return server + " has no screen " + display.substr(display.rfind('.') + 1) +
               "; set DISPLAY to one of its screens (:N.0)";
    case XServerAnswer::Kind::Refused:
        // A refusal falls through so the server's own reason can pick a sharper message below.
        break;
    }
    if (mentions(answer.reason, {"Maximum number of clients", "maximum number of clients"}))
        return server + " is full and takes no more clients (\"" + answer.reason +
               "\"); close some of its programs and start the installer again";
    // The fragment "uthoriz" matches both "Authorization" and "authorized" in either
    // capitalisation of the first letter.
    if (mentions(answer.reason, {"uthoriz", "MAGIC-COOKIE", "protocol specified"}))
        return server + " refused the login (\"" + answer.reason +
               "\"); set XAUTHORITY to the authority file of that server, or run the program under xvfb-run";
    return server + " refused the connection (\"" + answer.reason + "\")";
}

// Comma-separated list, with no separator before the first name: {"xcb","offscreen"} gives "xcb,
// offscreen", and an empty list gives "".
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Why the platform `name` (one entry of QT_QPA_PLATFORM) cannot start; none
// when it can, as far as can be told before Qt starts it.
std::optional<std::string> platformCause(const std::string& name) {
    // A prefix test, so variants such as "wayland-egl" count as Wayland too.
    const bool wayland = name.starts_with("wayland");
    if (!QtHasPlatform(name)) {
        if (wayland)
            return "Qt's Wayland platform (" + name +
                   ") is not installed; install Qt's Wayland plugin (qt6-wayland), or set "
                   "QT_QPA_PLATFORM=xcb "
                   "to show the window on an X display";
        return "Qt has no display platform \"" + name + "\" (QT_QPA_PLATFORM); the ones it has are " +
               joined(InstalledQtPlatforms());
    }
    // Only the exact name xcb gets the X server trial; other platforms are judged only by the
    // plugin being present.
    if (name == "xcb")
        return xServerCause();
    if (wayland && variable("WAYLAND_DISPLAY").empty())
        return "QT_QPA_PLATFORM asks for Wayland but WAYLAND_DISPLAY is not set; set it to the desktop's "
               "Wayland display, or set QT_QPA_PLATFORM=xcb";
    return std::nullopt; // drawn without a display server, or one Qt alone knows
}

// The entries of QT_QPA_PLATFORM ("wayland;xcb"), each without the options
// after its colon, in lower case; this Qt's own choice is X11.
std::vector<std::string> chosenPlatforms() {
    std::string_view list = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    // An unset or empty variable means Qt's default, X11.
    if (list.empty())
        list = "xcb";
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view entry = list.substr(0, end);
        // Drops the options after a colon and lower-cases the name: "Wayland:opt;xcb" yields
        // "wayland", then "xcb".
        std::string name(entry.substr(0, entry.find(':')));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Empty entries, as in "xcb;;offscreen" or a lone ":opt", are skipped rather than checked.
        if (!name.empty())
            names.push_back(std::move(name));
        // With no further ';' the rest is consumed and the loop ends; a trailing ';' leaves an
        // empty view, which also ends it.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return names;
}

} // namespace

std::string SilentXServerCause(const std::string& display) {
    return "the X server of the display " + display +
           " does not answer (it may be stopped, or the connection to it stalled); resume it, set DISPLAY to "
           "one that runs, or run the program under xvfb-run";
}

std::optional<std::string> RequireDisplay() {
    std::string causes;
    // The order of QT_QPA_PLATFORM decides which platform wins: the first one that can start is
    // taken, as Qt itself would do.
    for (const std::string& name : chosenPlatforms()) {
        const std::optional<std::string> cause = platformCause(name);
        // The caller gets the display name only for xcb, so it can bound Qt's own connection to
        // that server.
        if (!cause && name == "xcb")
            return variable("DISPLAY");
        if (!cause)
            return std::nullopt;
        // Causes accumulate in order, separated by "; and ", so the exception explains every
        // platform that was tried.
        causes += (causes.empty() ? "" : "; and ") + *cause;
    }
    // Empty only when every entry was blank, for example QT_QPA_PLATFORM=";" is not defaulted to
    // xcb yet names nothing.
    if (causes.empty())
        causes = noDisplay();
    RaiseException(make<RuntimeException>(String(causes)));
}

} // namespace fw
