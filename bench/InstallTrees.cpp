/*
 * Lays the trees the benchmark installs and lists what removal deletes. layDemoTree copies the
 * demo's keyboard bundle and fonts folder. layTreeWithFonts keeps that bundle but writes one
 * pseudo-random file per catalogue font row, sized by uniformFontSizes or realisticFontSizes in
 * row order. removedEntries builds volume-relative paths from the same catalogue names.
 */
#include "bench/InstallTrees.h"

#include "install/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {
namespace {

// Rows first to last inclusive; first above last gives an empty list.
std::vector<std::string> rows(const fw::Ref<fw::Array>& list, std::int32_t first, std::int32_t last) {
    std::vector<std::string> names;
    for (std::int32_t row = first; row <= last; ++row)
        names.push_back(list->StringAt(row).str());
    return names;
}

void writeRandomFile(const fs::path& file, std::uintmax_t size, std::mt19937_64& random) {
    std::ofstream out(file, std::ios::binary);
    // A 64 KiB block refilled before each write, so no two blocks repeat.
    std::vector<std::uint64_t> block(64 * 1024 / sizeof(std::uint64_t));
    for (std::uintmax_t written = 0; written < size;) {
        for (std::uint64_t& word : block)
            word = random();
        // The last block is trimmed: 100000 bytes go out as 65536 then 34464.
        const std::uintmax_t n =
            std::min<std::uintmax_t>(size - written, block.size() * sizeof(std::uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        written += n;
    }
    // A failed write leaves the stream bad, so it surfaces here as a thrown error.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

fs::path keyboardBundleIn(const fs::path& resources) {
    return resources / installer::kKeyboardBundle.str();
}
fs::path fontsFolderIn(const fs::path& resources) {
    return resources / installer::kFontsFolder.str();
}

void layDemoTree(const fs::path& demoResources, const fs::path& resources) {
    fs::create_directories(resources);
    // Symlinks are copied as links, not followed.
    const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    fs::copy(keyboardBundleIn(demoResources), keyboardBundleIn(resources), options);
    fs::copy(fontsFolderIn(demoResources), fontsFolderIn(resources), options);
}

void layTreeWithFonts(const fs::path& demoResources, const fs::path& resources,
                      const std::vector<std::uintmax_t>& fontSizes) {
    fs::create_directories(resources);
    const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    fs::copy(keyboardBundleIn(demoResources), keyboardBundleIn(resources), options);
    const fs::path fonts = fontsFolderIn(resources);
    fs::create_directory(fonts);
    const std::vector<std::string> names = rows(installer::makeFontItems(), 1, installer::kLastFontRow);
    // The sizes must pair one to one with the catalogue's font rows.
    if (names.size() != fontSizes.size())
        throw std::logic_error("one size for each of the catalogue's fonts");
    // A fixed seed, so every tree laid gets the same bytes.
    std::mt19937_64 random(20240605);
    for (std::size_t i = 0; i < names.size(); ++i)
        writeRandomFile(fonts / names[i], fontSizes[i], random);
}

std::vector<std::uintmax_t> uniformFontSizes(std::uintmax_t fontBytes, std::uintmax_t firstFontBytes) {
    std::vector<std::uintmax_t> sizes(static_cast<std::size_t>(installer::kLastFontRow), fontBytes);
    // Zero means not given, so every font keeps fontBytes.
    if (firstFontBytes)
        sizes.front() = firstFontBytes;
    return sizes;
}

std::vector<std::uintmax_t> realisticFontSizes() {
    constexpr double kSmallest = 100 * 1024.0, kLargest = 20 * 1024 * 1024.0;
    std::vector<std::uintmax_t> sizes(static_cast<std::size_t>(installer::kLastFontRow));
    // Spread evenly on a log scale, as font files are: many small, a few large.
    std::mt19937_64 random(kRealisticFontSeed);
    // The exponent lies in [0, ln 204.8). Halfway, at ln 204.8 / 2, it gives 100 KiB times about
    // 14.3, roughly 1.4 MiB.
    std::uniform_real_distribution<double> exponent(0, std::log(kLargest / kSmallest));
    for (std::uintmax_t& size : sizes)
        size = static_cast<std::uintmax_t>(kSmallest * std::exp(exponent(random)));
    // Both ends present whatever the draw.
    sizes.front() = static_cast<std::uintmax_t>(kLargest);
    // The first font gets the largest size and the last the smallest.
    sizes.back() = static_cast<std::uintmax_t>(kSmallest);
    return sizes;
}

std::vector<std::string> removedEntries() {
    const std::string layouts = installer::kLibrary.str() + "/" + installer::kKeyboardLayouts.str();
    const std::string bundle = layouts + "/" + installer::kKeyboardBundle.str();
    const std::string resources = bundle + "/Contents/Resources";
    // Each entry comes before the folder that holds it, so each folder is empty when its turn
    // comes.
    std::vector<std::string> entries{resources + "/English.lproj/InfoPlist.strings",
                                     resources + "/English.lproj"};
    for (const std::string& name : rows(installer::makeKeyboardItems(), 1, installer::kLastKeyboardRow))
        entries.push_back(resources + "/" + name);
    // The empty rest yields the bundle folder itself, last.
    for (const char* rest :
         {"/Contents/Resources", "/Contents/Info.plist", "/Contents/version.plist", "/Contents", ""})
        entries.push_back(bundle + rest);
    const std::string fonts =
        installer::kLibrary.str() + "/" + installer::kFonts.str() + "/" + installer::kFontsFolder.str();
    for (const std::string& name : rows(installer::makeFontItems(), 1, installer::kLastFontRow))
        entries.push_back(fonts + "/" + name);
    return entries;
}

} // namespace bench
