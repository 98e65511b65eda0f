#pragma once
// The display platforms this Qt can load, read from its plugins' metadata
// without loading them, before the GUI application exists.

#include <string>
#include <vector>

namespace fw {

// Whether Qt has the platform `name` (lower case). The plugin file named for
// it ("libq<name>.so") is asked first, so that a start where it is there
// reads one plugin's metadata, not every plugin's.
bool QtHasPlatform(const std::string& name);

// The platform names ("xcb", "offscreen", ...), lower case.
std::vector<std::string> InstalledQtPlatforms();

} // namespace fw
