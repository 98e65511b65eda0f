#pragma once
// The trial connection to the X server that DISPLAY names, made before Qt's
// own (which ends the process when it fails, and waits for ever on a server
// that accepts and never answers). It runs in a child process, so that a
// silent server is given up on at the time limit.

#include <chrono>
#include <string>

namespace fw {

struct XServerAnswer {
    enum class Kind {
        Accepted,     // the server took the connection and our credentials
        NotReached,   // nothing listens where DISPLAY points
        Silent,       // it took the connection and said nothing within the limit
        Malformed,    // DISPLAY is not a display name
        NoSuchScreen, // the server has not the screen DISPLAY names
        Refused,      // it answered with a refusal; `reason` holds its words
    };
    Kind kind = Kind::NotReached;
    std::string reason;
};

XServerAnswer TryXServer(std::chrono::milliseconds limit);

} // namespace fw
