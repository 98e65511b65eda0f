// The longest time the installer's window goes without painting while a
// press installs a bundle whose fonts are large: thirty-nine fonts of 16 MiB
// and one of 256 MiB. The real window (Window1, as start-up makes it) runs in
// this process on an X server of the benchmark's own (Xvfb), or on Qt's
// offscreen platform when BENCH_PAINT_PLATFORM=offscreen; a real mouse click
// on its button starts the installation onto a fresh start-up volume.
//
//   paint_gap_bench [runs] [busy-runs]
//
// While the press runs, a zero-interval timer asks the window's content area
// to repaint whenever the event loop gets a chance, so the window paints at
// every chance the installation gives it; an event filter stamps each paint.
// The gap is the longest time between the click, the paints and the end of
// the press. Everything is flushed (sync) before each press; each run's
// volume is deleted after it.
//
// `runs` presses (3) give the median gap on a quiet disk; then `busy-runs`
// presses (10; 0: none) run while another process writes and flushes a large
// file on the same file system over and over, as a download or a backup
// would, and give the worst gap of them all: the tail a person meets.
//
//   paint_gap_bench --busy-writer FILE
//
// is that other process: it runs until it is ended.

#include "app/Program.h"
#include "bench/BenchPaths.h"
#include "bench/Clock.h"
#include "bench/Command.h"
#include "bench/EngineSandbox.h"
#include "bench/Figures.h"
#include "bench/InstallTrees.h"
#include "bench/OwnedFd.h"
#include "bench/ScratchFolder.h"
#include "framework/ui/EventLoop.h"
#include "framework/ui/EventLoopTesting.h"
#include "framework/ui/WindowWidget.h"
#include "harness/WaitFor.h"
#include "harness/Xvfb.h"
#include "install/Catalogue.h"
#include "window/Window1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace bench {
namespace {

constexpr std::uintmax_t kFontBytes = std::uintmax_t(16) << 20;
constexpr std::uintmax_t kLargestFontBytes = std::uintmax_t(256) << 20;
constexpr QPoint kButtonCentre(166, 227);
// What the busy writer writes before each flush.
constexpr std::size_t kBusyFileBytes = std::size_t(256) << 20;

// The times at which `view` painted.
class PaintStamps : public QObject {
public:
    explicit PaintStamps(QWidget& view) : view_(view) { view_.installEventFilter(this); }
    ~PaintStamps() override { view_.removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == &view_ && event->type() == QEvent::Paint)
            stamps.push_back(monotonicNanoseconds());
        return false;
    }

    // The longest time between `from`, the paints and `to`, in milliseconds.
    double longestGapMs(std::int64_t from, std::int64_t to) const {
        std::int64_t longest = 0, last = from;
        for (const std::int64_t stamp : stamps) {
            if (stamp < from)
                continue;
            longest = std::max(longest, stamp - last);
            last = stamp;
        }
        return static_cast<double>(std::max(longest, to - last)) / 1e6;
    }

    std::vector<std::int64_t> stamps;

private:
    QWidget& view_;
};

struct Press {
    double longestGapMs;
    double durationMs;
    std::size_t paints;
};

Press pressToInstall(EngineSandbox& sandbox, QWidget& content) {
    const fs::path volume = sandbox.freshVolume();
    sandbox.takeMessages();
    PaintStamps paints(content);
    QTimer repaint;
    repaint.setInterval(0);
    QObject::connect(&repaint, &QTimer::timeout, &content, [&content] { content.update(); });
    repaint.start();
    QCoreApplication::processEvents();
    ::sync();
    const std::int64_t start = monotonicNanoseconds();
    QTest::mouseClick(content.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, kButtonCentre);
    const std::int64_t end = monotonicNanoseconds();
    repaint.stop();
    const std::vector<std::string> shown = sandbox.takeMessages();
    if (shown.size() != 1 || shown.front() != installer::kInstalledMessage.str())
        throw std::runtime_error("the press did not end with the installation's message: " +
                                 (shown.empty() ? std::string("none shown") : shown.front()));
    const Press press{paints.longestGapMs(start, end), static_cast<double>(end - start) / 1e6,
                      paints.stamps.size()};
    fs::remove_all(volume);
    ::sync();
    return press;
}

// Writes `file` and flushes it, over and over, until the process is ended.
[[noreturn]] void writeBusily(const char* file) {
    const std::vector<char> block(std::size_t(1) << 20, 'x');
    for (;;) {
        const OwnedFd out(::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.get() < 0) {
            std::perror(file);
            std::_Exit(1);
        }
        for (std::size_t written = 0; written < kBusyFileBytes;) {
            const ssize_t n = ::write(out.get(), block.data(), block.size());
            if (n < 0) {
                std::perror(file);
                std::_Exit(1);
            }
            written += static_cast<std::size_t>(n);
        }
        ::fsync(out.get());
    }
}

// The busy writer, started as this program's other mode, once its file is
// there.
std::unique_ptr<harness::ChildProcess> startBusyWriter(const fs::path& file) {
    std::unique_ptr<harness::ChildProcess> writer =
        startChild({fs::read_symlink("/proc/self/exe").string(), "--busy-writer", file.string()});
    if (!harness::WaitFor([&] { return fs::exists(file); }, std::chrono::seconds(10)))
        throw std::runtime_error("the busy writer wrote nothing within 10 s");
    return writer;
}

// What `runs` presses measured, and the load after each.
struct Presses {
    Samples gaps, durations, paints, load;
};

Presses pressesToInstall(EngineSandbox& sandbox, QWidget& content, int runs) {
    Presses all;
    for (int i = 0; i < runs; ++i) {
        const Press press = pressToInstall(sandbox, content);
        all.gaps.add(press.longestGapMs);
        all.durations.add(press.durationMs);
        all.paints.add(static_cast<double>(press.paints));
        all.load.add(loadAverage());
    }
    return all;
}

void printPresses(const std::string& platform, const char* condition, const Presses& p) {
    std::printf("paint gap on %s%s: press %.0f ms (median), %.0f paints, longest gaps %s ms over %zu runs, "
                "load1 %s\n",
                platform.c_str(), condition, p.durations.median(), p.paints.median(),
                spread(p.gaps, 1).c_str(), p.gaps.values.size(), spread(p.load).c_str());
}

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    if (argc == 3 && std::string(argv[1]) == "--busy-writer")
        writeBusily(argv[2]);
    try {
        const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
        const int busyRuns = argc > 2 ? std::max(0, std::atoi(argv[2])) : 10;
        const char* chosen = std::getenv("BENCH_PAINT_PLATFORM");
        const std::string platform = chosen && *chosen ? chosen : "xcb";
        std::unique_ptr<harness::Xvfb> server;
        if (platform == "xcb") {
            server = std::make_unique<harness::Xvfb>(harness::XvfbOptions{.screen = "1280x1024x24"});
            if (!server->failure().empty())
                throw std::runtime_error(server->failure());
            ::setenv("DISPLAY", server->display().c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);

        const ScratchFolder scratch("quorvan-paint");
        if (!std::getenv("XDG_RUNTIME_DIR")) {
            const fs::path runtime = scratch.path() / "runtime";
            fs::create_directory(runtime);
            fs::permissions(runtime, fs::perms::owner_all);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
        Presses quiet, busy;
        {
            EngineSandbox sandbox(scratch.path() / "paint");
            layTreeWithFonts(kDemoResources, sandbox.resources(),
                             uniformFontSizes(kFontBytes, kLargestFontBytes));
            sandbox.freshVolume(); // the window opens onto a volume without the bundle
            fw::EnsureGuiApplication();
            programInitialize();
            {
                const fw::Ref<Window1::Window1> window = Window1::Instance();
                auto& view = *fw::WidgetOf(*window);
                if (!QTest::qWaitForWindowExposed(&view))
                    throw std::runtime_error("the window was never exposed");
                QWidget& content = *view.content();
                quiet = pressesToInstall(sandbox, content, runs);
                if (busyRuns > 0) {
                    const std::unique_ptr<harness::ChildProcess> writer =
                        startBusyWriter(scratch.path() / "busy-writer");
                    busy = pressesToInstall(sandbox, content, busyRuns);
                    writer->end();
                }
            }
            fw::CloseAllWindows();
            programFinalize();
        }
        printPresses(platform, "", quiet);
        if (busyRuns > 0)
            printPresses(platform, " with another writer busy", busy);
        std::printf("ms longest-paint-gap %.1f  runs %s  load1 %s\n", quiet.gaps.median(),
                    spread(quiet.gaps, 1).c_str(), spread(quiet.load).c_str());
        if (busyRuns > 0)
            std::printf("ms worst-paint-gap %.1f  runs %s  load1 %s\n", busy.gaps.max(),
                        spread(busy.gaps, 1).c_str(), spread(busy.load).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_gap_bench: %s\n", e.what());
        return 1;
    }
}
