#pragma once
// The in-process anchors for installation: the same two folders copied by
// code of the benchmark's own, which shares nothing with the engine.
//
// durable: each folder written under a staging name, then every file and
//          folder of it flushed (fsync) one after another on this thread,
//          then one rename publishes it and its destination folder is
//          flushed: the engine's durability, written the obvious way.
// as the engine is designed (the fair anchor): the same, with the engine's
//          own means of speed: each file's write-back started after every
//          4 MiB piece and after the file, and the flush pass run on threads
//          made for it, one for every two files and folders, at most sixteen,
//          while this thread waits. Its bytes stay on this thread, which has
//          no window to paint.
// floor:   each folder written in place, then one syncfs of the file
//          system: the least that makes the copy durable.

#include <filesystem>
#include <vector>

namespace bench {

struct CopyJob {
    std::filesystem::path source;      // a folder
    std::filesystem::path destination; // the folder it goes into, under its own name
};

void copyDurably(const std::vector<CopyJob>& jobs);
void copyAsTheEngineIsDesigned(const std::vector<CopyJob>& jobs);
void copyThenSyncfs(const std::vector<CopyJob>& jobs);

} // namespace bench
