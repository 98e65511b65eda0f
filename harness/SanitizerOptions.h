#pragma once
// The sanitizer build's options for a child that shows windows on an X server.

#include <string>

namespace harness {

// "ASAN_OPTIONS=...": this process's options with two checks left out that
// find only the X libraries' own ways, not the program's: the leak check
// (Qt's xcb plugin and libxcb keep memory to the end on purpose) and the
// strict string check (libxkbcommon-x11 copies names with strndup from
// buffers that hold no terminating zero, which is allowed).
std::string SanitizerOptionsForX();

} // namespace harness
