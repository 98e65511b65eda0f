#pragma once
// An application bundle of a test's own for the real installer: the built
// executable and the demo resources, with as many more font files as a long
// copy needs.

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// Makes the bundle at `bundle` ("... .app") and returns its executable.
std::filesystem::path MakeInstallerBundle(const std::filesystem::path& bundle, int extraFonts = 0,
                                          std::size_t fontBytes = 0);

// The environment changes for the installer on an X server: the session's
// variables, the start-up volume and the sanitizer options for X clients
// (harness/SanitizerOptions.h).
std::vector<std::string> InstallerEnvironment(std::vector<std::string> session,
                                              const std::filesystem::path& volume);

} // namespace desktop
