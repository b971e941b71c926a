#pragma once
// Saving a file so that a crash or a full disk never destroys what it held before.
//
// The new content goes to a temporary file in the same folder, under a name no other save uses
// (the file's name, the process and a count, tried again under the next count where that name is
// taken), made exclusively and never through a link; only when all of it is written and synced to
// the disk does the temporary take the file's name, in one rename, and the folder is synced. Until
// then the old file is untouched, and any failure removes the temporary. A file that is a symbolic
// link is saved where the link points; a file that is there keeps its permissions, a new one gets
// those the umask leaves, and a file the user may not write is not replaced. Only a regular file
// is saved: a folder, a device, a named pipe or a socket in the file's place, or where its link
// points, is refused before anything is written.
//
// Some files cannot be replaced by a rename without changing them for others, and those are
// written in place, whole from their start, then cut to their new length and synced:
// - the folder takes no new file for want of permission (a share, another user's folder) while the
//   file itself may be written;
// - the file has other hard links, which a rename would leave with the old content;
// - the file belongs to another user, or to a group that the saved file could not be given,
//   which a rename would make the saver's.
// In place, the room for the new content is reserved first where the file system can do so, so a
// full disk is found before the first byte changes, and the file is then cut back to its old
// length; a failure after the first byte has changed says that the file may be incomplete.

#include "platform/files/FileError.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What a failed save raises: a FileError whose message names the file and says what failed, and
// the same failure worded for a layer whose messages read "<file>: <problem>".
class SaveError : public FileError {
public:
    // What failed; each kind has its words, in the message and in problem(), in FileSaving.cpp.
    enum class Kind {
        Create,           // the file may not be made or written
        CreateTemporary,  // the file is there, and its folder refused the temporary
        Write,            // writing, reserving room for or syncing the content failed
        Replace,          // the content could not take the file's place, or a folder stands there
        NotRegular,       // a device, a named pipe or a socket stands at the name
    };

    // `reason` is the system's ("Permission denied"), empty for NotRegular; `mayBeIncomplete`
    // when the failure came after the file was changed in place.
    SaveError(std::filesystem::path file, Kind kind, const std::string& reason, bool mayBeIncomplete);
    // The same failure, in a save of several files of which `savedWithoutIt` had already taken
    // their place and could not be taken back.
    SaveError(const SaveError& failure, const std::vector<std::filesystem::path>& savedWithoutIt);

    // The file as the caller named it.
    const std::filesystem::path& file() const { return file_; }
    // What failed, for a message "<file>: <problem>": "cannot write the file: No space left on
    // device", with what the failure left behind after the reason ("; the file may be
    // incomplete", "; "<other>" was saved without it").
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path file_;
    std::string problem_;
};

// Saves `bytes` as the whole content of `file`, by the rules at the top of this file. Raises
// SaveError:
// - "Cannot create file "<file>": <reason>" when the file may not be written, or is new and its
//   folder does not take it;
// - "Cannot create a temporary file in the folder of "<file>": <reason>" when the file is there
//   but its folder takes no temporary for another reason than permission (no room for a new
//   entry, no descriptor left, ...);
// - "<file>: not a regular file", and "Cannot write file "<file>": Is a directory";
// - "Cannot write file "<file>": <reason>" when writing or syncing the content fails (a full
//   disk, ...) or the temporary cannot take the file's place; written in place, the message ends
//   in "; the file may be incomplete" once the file has changed.
// The file is as it was unless the message says it may be incomplete.
void saveFile(const std::filesystem::path& file, std::string_view bytes);

// Saves several files as one: every file is written and synced beside itself (a file written in
// place is only checked, opened and its room reserved) before any takes its place; then they take
// their places in order, those renamed first and those written in place last, as these cannot be
// taken back, and their folders are synced. Raises SaveError as saveFile() does, for the first
// file that fails. A failure before the files take their places leaves all of them as they were;
// when one fails to take its place, those before it that were new are removed again, and the
// message names those that replaced a file: "; "<other>" was saved without it", "; "<a>", "<b>"
// were saved without it".
void saveFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform
