#pragma once
// Saving a file so that a crash or a full disk never destroys what it held before.
//
// The new content goes to a temporary file in the same folder; only when all of it is written and
// synced to the disk does the temporary take the file's name, in one rename. Until then the old
// file is untouched, and any failure removes the temporary. A file that is a symbolic link is
// saved where the link points; a file that is there keeps its permissions, a new one gets those
// the umask leaves, and a file the user may not write is not replaced.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class FileSaving {
public:
    // Makes the temporary file beside `file`. Raises FileError (platform/files/FileError.h)
    // "Cannot create file "<file>": <reason>" when the folder does not take it.
    explicit FileSaving(std::filesystem::path file);
    // Without commit() the temporary is removed and the file stays as it was.
    ~FileSaving();
    FileSaving(const FileSaving&) = delete;
    FileSaving& operator=(const FileSaving&) = delete;

    // Adds bytes to the new content. Raises FileError "Cannot write file "<file>": <reason>"
    // (a full disk, ...); the temporary is then gone and the file as it was.
    void write(std::string_view bytes);
    // Writes what is left, syncs it and puts it in the file's place. Raises FileError as write().
    void commit();

private:
    [[noreturn]] void fail(const char* what, int errnoValue);
    void writeAll(std::string_view bytes);
    void discard();

    std::filesystem::path file_;     // as the caller named it, for messages
    std::filesystem::path target_;   // where the content goes: the file, or what its link names
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    std::string buffer_;
};

// Saves `bytes` as the whole content of `file`, as FileSaving does.
void saveFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace platform
