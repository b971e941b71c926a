#pragma once
// An ordered list of 8-bit text lines: the text of a plain text file, split into its lines.
//
// A text is split by the rule of platform/text/LineSplitting.h; the list's own text is every line
// followed by CR LF (an empty list is an empty text). Bytes are kept as they are: the text is
// Windows-1252 and carries no byte-order mark. Reading a list from a file and saving it to one
// are platform/files/TextFiles.h.
//
// The list holds its text as the file holds it, every line followed by CR LF, in one string,
// beside the place where each line ends. A caller that knows how many lines of what width it will
// add reserves room for them first, so that a list of a million lines is two allocations, not a
// million, and it is saved in one write. A line read from the list is a view into its text, valid
// until the list next changes.

#include <cstddef>
#include <compare>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StringList {
public:
    StringList() = default;

    // The whole list as one text, every line followed by CR LF: the list's own, valid until the
    // list next changes (what a save writes in one go).
    const std::string& text() const { return text_; }
    // Replaces the list by the lines of `text`, split at their line ends.
    void setText(std::string_view text);

    // Room for `lineCount` more lines of `lineWidth` bytes, for a caller that knows what it will
    // add; the list grows past it as needed. Throws std::bad_alloc, or std::length_error for
    // more than a string can hold.
    void reserve(std::size_t lineCount, std::size_t lineWidth);
    void add(std::string_view line);
    // Adds a line of `width` blanks and returns its bytes for the caller to write the line into;
    // they are the list's own until the list next changes.
    std::span<char> appendLine(std::size_t width);
    // Replaces the line at `index` (< count()) by `line`.
    void set(std::size_t index, std::string_view line);
    void clear();

    std::size_t count() const { return lineEnds_.size(); }
    bool empty() const { return count() == 0; }
    // A const view, so that assigning to it, which would change nothing, does not compile.
    const std::string_view operator[](std::size_t index) const;
    // Copies of all the lines.
    std::vector<std::string> lines() const;

    // Walks the lines in order, each a view as operator[] gives it.
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        Iterator() = default;
        Iterator(const StringList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        std::string_view operator[](difference_type offset) const { return *(*this + offset); }
        Iterator& operator++() { ++index_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++index_; return old; }
        Iterator& operator--() { --index_; return *this; }
        Iterator operator--(int) { Iterator old = *this; --index_; return old; }
        Iterator& operator+=(difference_type offset) { index_ += static_cast<std::size_t>(offset); return *this; }
        Iterator& operator-=(difference_type offset) { index_ -= static_cast<std::size_t>(offset); return *this; }
        friend Iterator operator+(Iterator at, difference_type offset) { return at += offset; }
        friend Iterator operator+(difference_type offset, Iterator at) { return at += offset; }
        friend Iterator operator-(Iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }
        auto operator<=>(const Iterator& other) const { return index_ <=> other.index_; }

    private:
        const StringList* list_ = nullptr;
        std::size_t index_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count()}; }

private:
    std::size_t lineStart(std::size_t index) const { return index == 0 ? 0 : lineEnds_[index - 1]; }
    // Whether `bytes` lie in the list's own text, which a change may move or overwrite.
    bool holds(std::string_view bytes) const;
    // Adds a line of `width` bytes, written by `fill`, and its CR LF; on an error the list is as
    // it was.
    template <typename Fill>
    void addLine(std::size_t width, Fill fill);

    std::string text_;                     // every line followed by CR LF
    std::vector<std::size_t> lineEnds_;    // where each line ends in text_, after its CR LF
};

} // namespace platform
