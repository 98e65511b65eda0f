#pragma once
// Copying one file's bytes: in the kernel with copy_file_range (a reflink
// where the file system offers one), else through a read/write loop; a large
// file in pieces, with the window given its chance to paint between them.
// Internal to framework/files.

#include "framework/files/SystemCall.h"

#include <filesystem>
#include <memory>

namespace fw::posix {

class FileData {
public:
    // Copies the first `size` bytes of `in` to the start of `out` (both files
    // newly opened). A source that ends before `size` gives ENODATA: what
    // was copied is not the source's bytes. `source` names `in` for the fault plan.
    Error copy(int in, int out, off_t size, const std::filesystem::path& source);

private:
    // Copies in the kernel until `size`, or until the kernel answers 0 (the
    // fault plan has it do so at `answersEndAt`); `done` says how far it got.
    Error copyInKernel(int in, int out, off_t size, off_t answersEndAt, off_t& done) noexcept;
    Error copyThroughBuffer(int in, int out, off_t size, off_t done);
    static Error pieceDone(int out, off_t from, off_t to) noexcept;

    // false once the kernel says it cannot copy between these file systems at all
    bool kernelCopyOffered_ = true;
    std::unique_ptr<char[]> buffer_;
};

} // namespace fw::posix
