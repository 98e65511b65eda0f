#pragma once
// The display platforms this Qt can load, read from its plugins' metadata
// without loading them, before the GUI application exists.

#include <string>
#include <vector>

namespace fw {

// The platform names ("xcb", "offscreen", ...), lower case.
std::vector<std::string> InstalledQtPlatforms();

} // namespace fw
