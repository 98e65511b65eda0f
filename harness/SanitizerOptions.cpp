/*
 * Builds the ASAN_OPTIONS assignment: the inherited options, a colon only when they are non-empty,
 * then the two overrides.
 */
#include "harness/SanitizerOptions.h"

#include <cstdlib>

namespace harness {

std::string SanitizerOptionsForX() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? options : "") + (options && *options ? ":" : "") +
           "detect_leaks=0:strict_string_checks=0";
}

} // namespace harness
