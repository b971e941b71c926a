#pragma once
// The one way the programs open an existing file, to read it or to write it in place: only a
// regular file is opened.
//
// A named pipe, a device, a socket or a folder where a file should be is refused without being
// opened, so that it can neither hold a program in its open call (a pipe without a writer) nor
// feed it bytes without end (a device), nor be woken by being opened at all. The open itself does
// not block, and what was opened is looked at again, so that a pipe put in the file's place between
// the two looks is refused all the same. The caller gets the open descriptor with what the
// system says of the file, or why it was refused, and words its own message: each layer keeps
// its own error type.

#include "platform/files/FileDescriptor.h"

#include <filesystem>

#include <sys/stat.h>

namespace platform {

// Why a file was not opened.
enum class OpenRefusal {
    None,           // opened
    SystemError,    // the system refused: `error` says why (ENOENT for a missing file)
    Directory,      // a folder stands at the name
    NotRegularFile, // a named pipe, a device or a socket stands at the name
};

// Whether a symbolic link at the name itself is followed, or refused as ELOOP.
enum class AtALink { Follow, Refuse };

// What the descriptor is for.
enum class Access { Read, Write };

struct OpenedFile {
    FileDescriptor descriptor;          // open as asked when `refusal` is None
    struct stat status {};              // what fstat said of the open file
    OpenRefusal refusal = OpenRefusal::None;
    int error = 0;                      // the errno of a SystemError

    explicit operator bool() const { return refusal == OpenRefusal::None; }
};

// Opens `file` for reading, or for writing without truncating it, if it is a regular file.
// Reports everything through the result and raises nothing.
OpenedFile openRegularFile(const std::filesystem::path& file, AtALink atALink = AtALink::Follow,
                           Access access = Access::Read);

} // namespace platform
