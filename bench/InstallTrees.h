#pragma once
// The trees the benchmark installs: the two folders of an application's
// resources, and the entries the removal deletes again.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The two folders the installation copies, in `resources`.
std::filesystem::path keyboardBundleIn(const std::filesystem::path& resources);
std::filesystem::path fontsFolderIn(const std::filesystem::path& resources);

// Copies the demo resources' keyboard bundle and fonts folder into `resources`.
void layDemoTree(const std::filesystem::path& demoResources, const std::filesystem::path& resources);
// The demo's keyboard bundle beside a fonts folder of the catalogue's forty
// fonts, of these sizes in the catalogue's order, pseudo-random bytes so that
// no copy can skip any.
void layTreeWithFonts(const std::filesystem::path& demoResources, const std::filesystem::path& resources,
                      const std::vector<std::uintmax_t>& fontSizes);
// Forty fonts of `fontBytes`, the first `firstFontBytes` long when that is given.
std::vector<std::uintmax_t> uniformFontSizes(std::uintmax_t fontBytes, std::uintmax_t firstFontBytes = 0);
// Forty fonts as people install them: from 100 KiB to 20 MiB, spread on a log
// scale by a fixed seed, about 130 MiB in all.
inline constexpr std::uint64_t kRealisticFontSeed = 3; // 130.6 MiB with libstdc++
std::vector<std::uintmax_t> realisticFontSizes();

// The 55 entries the removal deletes, in its order, relative to the volume.
std::vector<std::string> removedEntries();

} // namespace bench
