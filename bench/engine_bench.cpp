// Installation and removal through the engine, in this process, against the
// shell's tools on the same trees: `cp -a` of the two folders followed by
// `sync`, plain `cp -a`, and `rm -d` of the 55 entries the removal deletes;
// against three copies in this process, which pay no process start and no
// global sync (PlainCopy.h): one as durable as the engine's written plainly,
// one of the engine's own design, and one followed by a single syncfs, the
// floor; and removal against an unlink of each of the same entries in this
// process.
//
//   engine_bench [runs] [heavy-runs] [realistic-runs]
//
// On the demo tree all installations come first, each onto a fresh start-up
// volume, the ways taking turns; then all removals, the three ways taking
// turns, each on a volume the installations left. On a file system that
// avoids reusing inodes freed moments ago, every deletion makes the creations
// after it dearer, so removals between the installations would blur both
// sides' figures alike. The heavy tree (forty 4 MiB fonts) and the realistic
// one (forty fonts of 100 KiB to 20 MiB, only the engine and the copy of its
// design) go one run at a time instead, their volumes deleted after each:
// kept, they would send every copy to space the file system has not touched
// for long, whose allocation maps it must read first. Everything is flushed
// (sync) before each timed step, so that no step pays for another's writes,
// and one run before the counted ones warms the caches.

#include "bench/BenchPaths.h"
#include "bench/Command.h"
#include "bench/EngineSandbox.h"
#include "bench/Figures.h"
#include "bench/InstallTrees.h"
#include "bench/PlainCopy.h"
#include "bench/ScratchFolder.h"
#include "install/Catalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <numeric>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {
namespace {

constexpr std::uintmax_t kHeavyFontBytes = 4 * 1024 * 1024;

// Milliseconds taken by `step`, which starts once everything written so far is on disk.
template <class Step>
double timed(Step&& step) {
    ::sync();
    const std::int64_t start = monotonicNanoseconds();
    step();
    return (monotonicNanoseconds() - start) / 1e6;
}

void expectMessages(const std::vector<std::string>& shown, const fw::String& expected, const char* step) {
    if (shown.size() != 1 || shown.front() != expected.str())
        throw std::runtime_error(std::string("the engine's ") + step + " did not end with its message: " +
                                 (shown.empty() ? std::string("none shown") : shown.front()));
}

// The ways a tree is installed, each onto fresh volumes.
enum class Way { Engine, CopySync, CopyPlain, Durable, Fair, Floor };

// The times of one tree, in milliseconds, and the load after each run.
struct TreeTimes {
    Samples engineInstall, engineRemoval, copySync, copyRemoval, unlinkRemoval, copyPlain, copyDurable,
        copyFair, copyFloor, load;

    Samples& of(Way way) {
        switch (way) {
        case Way::Engine:
            return engineInstall;
        case Way::CopySync:
            return copySync;
        case Way::CopyPlain:
            return copyPlain;
        case Way::Durable:
            return copyDurable;
        case Way::Fair:
            return copyFair;
        case Way::Floor:
            return copyFloor;
        }
        throw std::logic_error("no such way");
    }
};

// The entries the removal deletes on `volume`, each with whether it is a
// folder (another entry lies in it).
std::vector<std::pair<fs::path, bool>> removedPaths(const fs::path& volume) {
    const std::vector<std::string> entries = removedEntries();
    std::vector<std::pair<fs::path, bool>> paths;
    for (const std::string& entry : entries) {
        const bool folder = std::any_of(entries.begin(), entries.end(), [&](const std::string& other) {
            return other.size() > entry.size() && other.starts_with(entry + "/");
        });
        paths.emplace_back(volume / entry, folder);
    }
    return paths;
}

// The removal's anchor in this process: one unlink or rmdir per entry, in
// the removal's order.
void unlinkEach(const std::vector<std::pair<fs::path, bool>>& paths) {
    for (const auto& [path, folder] : paths)
        if (::unlinkat(AT_FDCWD, path.c_str(), folder ? AT_REMOVEDIR : 0) != 0)
            throw std::runtime_error("cannot delete " + path.string() + ": " + std::strerror(errno));
}

class TreeBench {
public:
    // Each run installs the tree each of these ways. `runsPerRound` runs
    // install before their removals, when `removals`; 1 deletes each run's
    // volumes after it.
    TreeBench(EngineSandbox& sandbox, std::vector<Way> ways, bool removals, int runsPerRound)
        : sandbox_(sandbox), ways_(std::move(ways)), removals_(removals), runsPerRound_(runsPerRound) {}

    TreeTimes run(int runs) {
        TreeTimes warmUp, counted;
        round(0, 1, warmUp);
        for (int first = 0; first < runs; first += runsPerRound_)
            round(first, std::min(runsPerRound_, runs - first), counted);
        return counted;
    }

private:
    // Runs `first` to `first + count - 1`: their installations, then their removals.
    void round(int first, int count, TreeTimes& t) {
        std::map<Way, std::vector<fs::path>> volumes;
        const auto ways = static_cast<int>(ways_.size());
        for (int i = first; i < first + count; ++i) {
            for (int turn = 0; turn < ways; ++turn) {
                const Way way = ways_[static_cast<std::size_t>((turn + i) % ways)];
                volumes[way].push_back(sandbox_.freshVolume());
                t.of(way).add(timed([&] { install(way, volumes[way].back()); }));
            }
            t.load.add(loadAverage());
        }
        for (int i = first; removals_ && i < first + count; ++i) {
            const auto run = static_cast<std::size_t>(i - first);
            for (int turn = 0; turn < 3; ++turn) {
                switch ((turn + i) % 3) {
                case 0:
                    sandbox_.useVolume(volumes[Way::Engine][run]);
                    t.engineRemoval.add(timed([&] {
                        expectMessages(sandbox_.runEngine(), installer::kRemovedMessage, "removal");
                    }));
                    break;
                case 1: {
                    const std::vector<std::string> rm = removal(volumes[Way::CopySync][run]);
                    t.copyRemoval.add(timed([&] { runCommands({rm}); }));
                    break;
                }
                default:
                    const auto paths = removedPaths(volumes[Way::Durable][run]);
                    t.unlinkRemoval.add(timed([&] { unlinkEach(paths); }));
                }
            }
        }
        if (runsPerRound_ == 1)
            for (const auto& [way, made] : volumes)
                for (const fs::path& volume : made)
                    fs::remove_all(volume);
    }

    void install(Way way, const fs::path& volume) const {
        switch (way) {
        case Way::Engine:
            return expectMessages(sandbox_.runEngine(), installer::kInstalledMessage, "installation");
        case Way::CopySync:
            return runCommands(copies(volume, {{"sync"}}));
        case Way::CopyPlain:
            return runCommands(copies(volume, {}));
        case Way::Durable:
            return copyDurably(jobs(volume));
        case Way::Fair:
            return copyAsTheEngineIsDesigned(jobs(volume));
        case Way::Floor:
            return copyThenSyncfs(jobs(volume));
        }
    }

    std::vector<std::vector<std::string>> copies(const fs::path& volume,
                                                 std::vector<std::vector<std::string>> then) const {
        const fs::path library = volume / installer::kLibrary.str();
        std::vector<std::vector<std::string>> commands{
            {"cp", "-a", "--", keyboardBundleIn(sandbox_.resources()).string(),
             (library / installer::kKeyboardLayouts.str()).string()},
            {"cp", "-a", "--", fontsFolderIn(sandbox_.resources()).string(),
             (library / installer::kFonts.str()).string()},
        };
        for (std::vector<std::string>& command : then)
            commands.push_back(std::move(command));
        return commands;
    }

    std::vector<CopyJob> jobs(const fs::path& volume) const {
        const fs::path library = volume / installer::kLibrary.str();
        return {{keyboardBundleIn(sandbox_.resources()), library / installer::kKeyboardLayouts.str()},
                {fontsFolderIn(sandbox_.resources()), library / installer::kFonts.str()}};
    }

    static std::vector<std::string> removal(const fs::path& volume) {
        std::vector<std::string> rm{"rm", "-d", "--"};
        for (const std::string& entry : removedEntries())
            rm.push_back((volume / entry).string());
        return rm;
    }

    EngineSandbox& sandbox_;
    std::vector<Way> ways_;
    bool removals_;
    int runsPerRound_;
};

int runsFrom(int argc, char** argv, int index, int fallback) {
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    try {
        const int runs = runsFrom(argc, argv, 1, 25);
        const int heavyRuns = runsFrom(argc, argv, 2, 5);
        const int realisticRuns = runsFrom(argc, argv, 3, 11);
        TreeTimes demo, heavy, realistic;
        std::uintmax_t realisticBytes = 0;
        {
            const ScratchFolder scratch("quorvan-bench");
            {
                EngineSandbox sandbox(scratch.path() / "demo");
                layDemoTree(kDemoResources, sandbox.resources());
                demo = TreeBench(
                           sandbox,
                           {Way::Engine, Way::CopySync, Way::CopyPlain, Way::Durable, Way::Fair, Way::Floor},
                           true, runs)
                           .run(runs);
            }
            {
                EngineSandbox sandbox(scratch.path() / "heavy");
                layTreeWithFonts(kDemoResources, sandbox.resources(), uniformFontSizes(kHeavyFontBytes));
                heavy =
                    TreeBench(sandbox, {Way::Engine, Way::CopySync, Way::CopyPlain, Way::Durable, Way::Floor},
                              true, 1)
                        .run(heavyRuns);
            }
            {
                EngineSandbox sandbox(scratch.path() / "realistic");
                const std::vector<std::uintmax_t> sizes = realisticFontSizes();
                realisticBytes = std::accumulate(sizes.begin(), sizes.end(), std::uintmax_t(0));
                layTreeWithFonts(kDemoResources, sandbox.resources(), sizes);
                realistic = TreeBench(sandbox, {Way::Engine, Way::Fair}, false, 1).run(realisticRuns);
            }
        }
        // The scratch trees' deletion flushed: where new creations pass over
        // inodes freed moments ago, they do so for six minutes while the
        // freeing is not on disk, and for one once it is, so the next run
        // starts less slowed.
        ::sync();
        std::printf("realistic tree: forty fonts of 100 KiB to 20 MiB, %.1f MiB in all, and the bundle\n",
                    static_cast<double>(realisticBytes) / (1 << 20));
        printFigures({
            {"install-sync", true, "cp -a + sync", "ms", demo.engineInstall, demo.copySync, demo.load},
            {"install-plain", true, "cp -a", "ms", demo.engineInstall, demo.copyPlain, demo.load},
            {"install-durable", true, "in-process copy, fsync each", "ms", demo.engineInstall,
             demo.copyDurable, demo.load},
            {"install-fair", true, "in-process copy, engine's design", "ms", demo.engineInstall,
             demo.copyFair, demo.load},
            {"install-floor", true, "in-process copy + syncfs", "ms", demo.engineInstall, demo.copyFloor,
             demo.load},
            {"removal", true, "rm -d (55 entries)", "ms", demo.engineRemoval, demo.copyRemoval, demo.load},
            {"removal-unlink", true, "in-process unlink (55 entries)", "ms", demo.engineRemoval,
             demo.unlinkRemoval, demo.load},
            {"install-fair-realistic", true, "engine's design (realistic)", "ms", realistic.engineInstall,
             realistic.copyFair, realistic.load},
            {"install-heavy-sync", true, "cp -a + sync (heavy)", "ms", heavy.engineInstall, heavy.copySync,
             heavy.load},
            {"install-heavy-plain", false, "cp -a (heavy)", "ms", heavy.engineInstall, heavy.copyPlain,
             heavy.load},
            {"install-heavy-durable", false, "in-process, fsync each (heavy)", "ms", heavy.engineInstall,
             heavy.copyDurable, heavy.load},
            {"install-heavy-floor", false, "in-process + syncfs (heavy)", "ms", heavy.engineInstall,
             heavy.copyFloor, heavy.load},
            {"removal-heavy", false, "rm -d (55 entries, heavy)", "ms", heavy.engineRemoval,
             heavy.copyRemoval, heavy.load},
        });
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_bench: %s\n", e.what());
        return 1;
    }
}
