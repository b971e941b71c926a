#pragma once
// A growable run of bytes for texts of many megabytes.
//
// A small buffer comes from the heap. A large one is mapped from the system in one piece and
// asked to be backed by huge pages: filling fresh memory one 4 KB page after another costs more
// than the filling itself where page faults are dear, as in virtual machines. Where the system
// gives no huge pages the buffer has normal ones, and nothing else changes. A large buffer grows
// by remapping its pages, so its bytes are not copied and the old and the new buffer are never
// held at once.

#include <cstddef>

namespace platform {

class LargeBuffer {
public:
    LargeBuffer() = default;
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer& other);
    LargeBuffer& operator=(const LargeBuffer& other);
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;

    char* data() { return bytes_; }
    const char* data() const { return bytes_; }
    std::size_t size() const { return size_; }

    // Room for at least `capacity` bytes in all; the bytes held are kept. Pages the buffer does
    // not reach yet take no memory. Throws std::bad_alloc.
    void reserve(std::size_t capacity);
    // Adds `count` bytes, not set, at the end and returns where they start. Throws std::bad_alloc.
    char* extend(std::size_t count);
    // Keeps the first `size` bytes (at most size()); the room stays for what comes next.
    void shrink(std::size_t size) { size_ = size < size_ ? size : size_; }
    void clear() { size_ = 0; }

private:
    void release() noexcept;

    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool mapped_ = false;   // from mmap rather than the heap
};

} // namespace platform
