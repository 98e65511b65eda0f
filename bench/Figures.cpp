/*
 * Prints the benchmark's figures as a header and one row per figure, then one ratio line for each
 * figure marked onRatioLine. Each row shows both medians, the ratio of the medians, the median of
 * the per-run ratios, the min..max spreads, the run count and the load. loadOf stands in the load
 * at print time when a figure kept none.
 */
#include "bench/Figures.h"

#include <cstdio>
#include <fstream>

namespace bench {
namespace {

// The load over a figure's runs, or now when it kept none.
Samples loadOf(const Figure& f) {
    if (!f.load.values.empty())
        return f.load;
    Samples now;
    now.add(loadAverage());
    return now;
}

} // namespace

double loadAverage() {
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

std::string spread(const Samples& s, int decimals) {
    char text[64];
    // With decimals 2, min 1.5 and max 3.25 this gives "1.50..3.25"; snprintf cuts longer text at
    // 63 characters.
    std::snprintf(text, sizeof text, "%.*f..%.*f", decimals, s.min(), decimals, s.max());
    return text;
}

Samples Figure::pairedRatios() const {
    Samples ratios;
    // Runs pair by index and stop at the shorter side: ours {10, 12} against theirs {5, 4, 8}
    // gives {2, 3}.
    for (std::size_t i = 0; i < ours.values.size() && i < theirs.values.size(); ++i)
        ratios.add(ours.values[i] / theirs.values[i]);
    return ratios;
}

void printFigures(const std::vector<Figure>& figures) {
    std::printf("%-22s %-34s %7s %9s %9s %7s %7s  %-18s %-18s %4s %s\n", "figure", "anchor", "unit", "ours",
                "anchor", "ratio", "paired", "ours min..max", "anchor min..max", "runs", "load1");
    for (const Figure& f : figures)
        std::printf("%-22s %-34s %7s %9.2f %9.2f %7.3f %7.3f  %-18s %-18s %4zu %s\n", f.name.c_str(),
                    f.anchor.c_str(), f.unit.c_str(), f.ours.median(), f.theirs.median(), f.ratio(),
                    f.pairedRatios().median(), spread(f.ours).c_str(), spread(f.theirs).c_str(),
                    f.ours.values.size(), spread(loadOf(f)).c_str());
    // A second pass, so the ratio lines all follow the table.
    for (const Figure& f : figures)
        if (f.onRatioLine)
            std::printf("ratio %s %.3f  runs %s  ours %s anchor %s %s  load1 %s\n", f.name.c_str(), f.ratio(),
                        spread(f.pairedRatios(), 3).c_str(), spread(f.ours).c_str(), spread(f.theirs).c_str(),
                        f.unit.c_str(), spread(loadOf(f)).c_str());
    std::fflush(stdout);
}

} // namespace bench
