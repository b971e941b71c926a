#include "platform/text/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

namespace {

// From this size on a buffer is mapped, at the start of a huge page (2 MB on x86-64 and arm64),
// so that the system can back every whole huge page inside it with one. The part after the last
// whole one has normal pages, so that a buffer reserved a little larger than it is filled takes
// little more memory than it holds.
constexpr std::size_t kMappedFrom = std::size_t{2} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// `size` bytes (whole pages) of fresh pages starting at a huge-page boundary. Throws std::bad_alloc.
char* mapAligned(std::size_t size)
{
    if (size > SIZE_MAX - kHugePage)
        throw std::bad_alloc();
    void* const pages = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(pages);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = aligned + size;   // `size` is a whole number of pages
    if (aligned > start)
        munmap(pages, aligned - start);
    if (start + size + kHugePage > end)
        munmap(reinterpret_cast<void*>(end), start + size + kHugePage - end);
    return reinterpret_cast<char*>(aligned);
}

// Only a hint: without it, or where the system has no huge pages, normal pages come.
void adviseHugePages([[maybe_unused]] void* pages, [[maybe_unused]] std::size_t size)
{
#ifdef MADV_HUGEPAGE
    madvise(pages, size, MADV_HUGEPAGE);
#endif
}

} // namespace

LargeBuffer::~LargeBuffer()
{
    release();
}

LargeBuffer::LargeBuffer(const LargeBuffer& other)
{
    reserve(other.size_);
    if (other.size_ != 0)
        std::memcpy(bytes_, other.bytes_, other.size_);
    size_ = other.size_;
}

LargeBuffer& LargeBuffer::operator=(const LargeBuffer& other)
{
    if (this != &other) {
        LargeBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), mapped_(std::exchange(other.mapped_, false))
{
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void LargeBuffer::release() noexcept
{
    if (mapped_)
        munmap(bytes_, capacity_);
    else
        std::free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    mapped_ = false;
}

void LargeBuffer::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    if (capacity < kMappedFrom) {
        void* const bytes = std::realloc(bytes_, capacity);
        if (bytes == nullptr)
            throw std::bad_alloc();
        bytes_ = static_cast<char*>(bytes);
        capacity_ = capacity;
        return;
    }
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    capacity = (capacity + page - 1) / page * page;
    char* const pages = mapAligned(capacity);
    if (mapped_) {
        // The pages move to the new place as they are, without a copy.
        if (mremap(bytes_, capacity_, capacity, MREMAP_MAYMOVE | MREMAP_FIXED, pages) == MAP_FAILED) {
            munmap(pages, capacity);
            throw std::bad_alloc();
        }
    } else {
        if (size_ != 0)
            std::memcpy(pages, bytes_, size_);
        std::free(bytes_);
    }
    adviseHugePages(pages, capacity);
    bytes_ = pages;
    capacity_ = capacity;
    mapped_ = true;
}

char* LargeBuffer::extend(std::size_t count)
{
    if (count > capacity_ - size_) {
        if (count > SIZE_MAX - size_)
            throw std::bad_alloc();
        const std::size_t needed = size_ + count;
        reserve(std::max({needed, capacity_ < SIZE_MAX / 2 ? capacity_ * 2 : needed, std::size_t{256}}));
    }
    char* const place = bytes_ + size_;
    size_ += count;
    return place;
}

} // namespace platform
