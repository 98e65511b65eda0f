/*
 * Builds a test bundle from the demo bundle: the executable is linked or copied, the resources
 * copied whole, then extra filler fonts added. InstallerEnvironment appends the volume and
 * sanitizer settings to the session's variables.
 */
#include "tests/desktop/InstallerBundle.h"

#include "harness/SanitizerOptions.h"
#include "tests/support/TempFolder.h"
#include "tools/DemoBundleLocation.h"

namespace desktop {

namespace fs = std::filesystem;

fs::path MakeInstallerBundle(const fs::path& bundle, int extraFonts, std::size_t fontBytes) {
    const fs::path demo = demo::kDemoBundleContents;
    const fs::path contents = bundle / "Contents";
    const fs::path executable = contents / "MacOS" / "Quorvan Keyboard Installer";
    fs::create_directories(executable.parent_path());
    std::error_code linked;
    // A hard link saves copying the executable; the error code keeps a failed link from throwing,
    // and the copy below is the fallback.
    fs::create_hard_link(demo / "MacOS" / executable.filename(), executable, linked);
    if (linked)
        fs::copy_file(demo / "MacOS" / executable.filename(), executable);
    fs::copy(demo / "Resources", contents / "Resources", fs::copy_options::recursive);
    const std::string bytes(fontBytes, 'f');
    // Each extra font is fontBytes bytes of 'f'; extraFonts 3 and fontBytes 1024 add "Extra 0.ttf"
    // to "Extra 2.ttf", 3072 bytes in all.
    for (int i = 0; i < extraFonts; ++i)
        testing_support::writeFile(
            contents / "Resources" / "Quorvan Tamil Fonts" / ("Extra " + std::to_string(i) + ".ttf"), bytes);
    return executable;
}

std::vector<std::string> InstallerEnvironment(std::vector<std::string> session, const fs::path& volume) {
    session.push_back("STARTUP_VOLUME_ROOT=" + volume.string());
    session.push_back(harness::SanitizerOptionsForX());
    return session;
}

} // namespace desktop
