#pragma once
// The benchmark's output: one row per figure, ours beside the anchor's, then
// one "ratio NAME VALUE ..." line per figure.

#include "bench/Clock.h"

#include <string>
#include <vector>

namespace bench {

struct Figure {
    std::string name;   // the name on the ratio line
    bool onRatioLine;   // false for a figure shown only in the rows
    std::string anchor; // what ours is compared with
    std::string unit;   // "ms", "MiB" or "M instr"
    Samples ours;
    Samples theirs;
    Samples load; // the 1-minute load average at each run; none: taken when printed

    double ratio() const { return ours.median() / theirs.median(); }
    // Each run's own ratio: the two sides of a run are taken close together,
    // so their median moves less with the machine's load.
    Samples pairedRatios() const;
};

// The 1-minute load average, which the figures move with.
double loadAverage();

// "min..max" of the samples, with this many decimals.
std::string spread(const Samples& s, int decimals = 2);

// The rows, with the spread (min to max) of each side, the paired ratio and
// the 1-minute load average, then the ratio lines, each with the spread of
// its runs' ratios, of each side and of the load.
void printFigures(const std::vector<Figure>& figures);

} // namespace bench
