#!/usr/bin/env bash
# Benchmarks the installer: builds it in Release in a build folder of its own,
# then prints each figure beside its anchor (medians of several runs, with
# each side's min..max and the 1-minute load average when it was taken), and
# ends with one "ratio NAME VALUE" line per figure, our median over the
# anchor's, and the "ms NAME VALUE" lines of figures that have no anchor; each
# line goes on with the min..max of its runs and the load over them:
#   install-sync        installation through the engine vs cp -a + sync (demo tree)
#   install-plain       the same vs plain cp -a
#   install-durable     the same vs an in-process copy as durable as the engine's
#                       (every file and folder flushed, then one rename each),
#                       written plainly on one thread
#   install-fair        the same vs an in-process copy of the engine's own design:
#                       write-back started after each file, the files and folders
#                       flushed on as many threads as the engine uses, made for
#                       the pass, then one rename each
#   install-floor       the same vs an in-process copy followed by one syncfs
#   removal             removal through the engine vs rm -d of the same 55 entries
#   removal-unlink      the same vs an in-process unlink of each of those entries
#   install-fair-realistic  as install-fair, on forty fonts of 100 KiB to
#                       20 MiB (a fixed seed, about 130 MiB) and the bundle
#   install-heavy-sync  the same on forty 4 MiB fonts vs cp -a + sync
#   startup             process start to first frame vs a bare Qt window (offscreen)
#   memory              peak resident memory vs a bare Qt window (offscreen)
#   startup-x11         as startup, on an X server (Xvfb) the benchmark starts
#   memory-x11          as memory, on that X server
#   startup-same-drawing  as startup-x11, vs a window drawing the same picture
#                       and word, reading the picture the same way
#   startup-instructions  user-space instructions to the first frame, the same
#                       pair, offscreen, under callgrind (where valgrind is
#                       installed): a figure the machine's load does not move
#   ms longest-paint-gap  the longest time the real window (on its own Xvfb)
#                       goes without painting while a press installs fonts of
#                       39 x 16 MiB and 1 x 256 MiB (median of its runs)
#   ms worst-paint-gap  the longest of those gaps over at least ten presses
#                       while another process writes and flushes a large file
#                       on the same file system
# The start-up rows also give each side's processor time (user + system).
#
# Settings: BENCH_BUILD_DIR (default build-bench), BENCH_RUNS (25),
# BENCH_HEAVY_RUNS (5), BENCH_REALISTIC_RUNS (11), BENCH_STARTUP_RUNS (21),
# BENCH_INSTRUCTION_RUNS (3; 0 leaves callgrind out), BENCH_PAINT_RUNS (3),
# BENCH_BUSY_PAINT_RUNS (10), BENCH_PAINT_PLATFORM (xcb; offscreen runs the
# window without an X server), BENCH_JOBS (3). The scratch trees go under
# $TMPDIR (else /tmp), on the file system measured; the paint benchmark needs
# about 2.5 GiB there.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build-bench}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-3}" --target engine_bench startup_bench paint_gap_bench

results="$(mktemp)"
trap 'rm -f "$results"' EXIT

echo
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/engine_bench" "${BENCH_RUNS:-25}" "${BENCH_HEAVY_RUNS:-5}" "${BENCH_REALISTIC_RUNS:-11}" >>"$results"
"$build/bench/startup_bench" "${BENCH_STARTUP_RUNS:-21}" "${BENCH_INSTRUCTION_RUNS:-3}" >>"$results"
"$build/bench/paint_gap_bench" "${BENCH_PAINT_RUNS:-3}" "${BENCH_BUSY_PAINT_RUNS:-10}" >>"$results"
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# The rows of the programs (one header), then all the ratio and ms lines.
awk '/^figure / { if (seen++) next } !/^(ratio|ms) / { print }' "$results"
echo
grep -E '^(ratio|ms) ' "$results"
echo "load1 $(cut -d' ' -f1 /proc/loadavg)"
