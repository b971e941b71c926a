#pragma once
// A full disk for the code under test, without a file system of its own: while a FileSizeLimit
// lives, no file of this process may grow past `bytes` (RLIMIT_FSIZE), so a write that would
// fails with EFBIG ("File too large") as a write to a full disk fails with ENOSPC, at the first
// write (0 bytes) or a later one. The signal that the limit raises is ignored meanwhile.

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
};

} // namespace testing_support
