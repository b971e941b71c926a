#pragma once
// An open file descriptor of the system, closed when its owner goes.

#include <utility>

namespace platform {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int release() { return std::exchange(descriptor_, -1); }
    // Closes the descriptor held, if any, and holds `descriptor`. An error of the close is not
    // reported: only a descriptor that was read from is closed this way.
    void reset(int descriptor = -1);

private:
    int descriptor_ = -1;
};

} // namespace platform
