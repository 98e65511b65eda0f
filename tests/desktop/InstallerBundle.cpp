#include "tests/desktop/InstallerBundle.h"

#include "tests/support/TempFolder.h"
#include "tools/DemoBundleLocation.h"

#include <cstdlib>

namespace desktop {

namespace fs = std::filesystem;

fs::path MakeInstallerBundle(const fs::path& bundle, int extraFonts, std::size_t fontBytes) {
    const fs::path demo = demo::kDemoBundleContents;
    const fs::path contents = bundle / "Contents";
    const fs::path executable = contents / "MacOS" / "Quorvan Keyboard Installer";
    fs::create_directories(executable.parent_path());
    std::error_code linked;
    fs::create_hard_link(demo / "MacOS" / executable.filename(), executable, linked);
    if (linked)
        fs::copy_file(demo / "MacOS" / executable.filename(), executable);
    fs::copy(demo / "Resources", contents / "Resources", fs::copy_options::recursive);
    const std::string bytes(fontBytes, 'f');
    for (int i = 0; i < extraFonts; ++i)
        testing_support::writeFile(
            contents / "Resources" / "Quorvan Tamil Fonts" / ("Extra " + std::to_string(i) + ".ttf"), bytes);
    return executable;
}

std::vector<std::string> InstallerEnvironment(std::vector<std::string> session, const fs::path& volume) {
    session.push_back("STARTUP_VOLUME_ROOT=" + volume.string());
    const char* asan = std::getenv("ASAN_OPTIONS");
    session.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                      ":detect_leaks=0:strict_string_checks=0");
    return session;
}

} // namespace desktop
