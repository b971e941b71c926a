#pragma once
// Saving a file so that a crash or a full disk never destroys what it held before.
//
// The new content goes to a temporary file in the same folder, under a name no other save uses,
// made exclusively and never through a link; only when all of it is written and synced to the
// disk does the temporary take the file's name, in one rename, and the folder is synced. Until
// then the old file is untouched, and any failure removes the temporary. A file that is a symbolic
// link is saved where the link points; a file that is there keeps its permissions, a new one gets
// those the umask leaves, and a file the user may not write is not replaced. Only a regular file
// is saved: a folder, a device, a named pipe or a socket in the file's place, or where its link
// points, is refused before anything is written.
//
// Some files cannot be replaced by a rename without changing them for others, and those are
// written in place, whole, then cut to their new length and synced:
// - the folder takes no new file for want of permission (a share, another user's folder) while the
//   file itself may be written;
// - the file has other hard links, which a rename would leave with the old content;
// - the file belongs to another user, or to a group that the saved file could not be given,
//   which a rename would make the saver's.
// In place, the room for the new content is reserved first where the file system can do so, so a
// full disk is found before the first byte changes; a failure after that says that the file may
// be incomplete.

#include "platform/files/FileError.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What a failed save raises: a FileError whose message names the file and says what failed, with
// the parts of that message for a layer that words its own.
class SaveError : public FileError {
public:
    enum class Step {
        Create,            // "Cannot create file": the file may not be made or written
        CreateTemporary,   // "Cannot create a temporary file in the folder of": the folder refused it
        Write,             // "Cannot write file": writing or syncing the content failed
        Replace,           // "Cannot write file": the content could not take the file's place
        NotRegular,        // "<file>: not a regular file"
    };

    SaveError(std::filesystem::path file, Step step, std::string reason, bool mayBeIncomplete,
              std::vector<std::filesystem::path> savedWithoutIt);

    // The file as the caller named it.
    const std::filesystem::path& file() const { return file_; }
    Step step() const { return step_; }
    // The system's reason ("Permission denied"); empty for NotRegular.
    const std::string& reason() const { return reason_; }
    // True when the failure came after the file was changed in place.
    bool mayBeIncomplete() const { return mayBeIncomplete_; }
    // Files of the same saveFilesTogether() that had already taken their place and could not be
    // taken back.
    const std::vector<std::filesystem::path>& savedWithoutIt() const { return savedWithoutIt_; }
    // What the message adds after the reason for the two cases above: "; the file may be
    // incomplete", "; "<other>" was saved without it"; empty otherwise.
    std::string consequences() const;

private:
    std::filesystem::path file_;
    Step step_;
    std::string reason_;
    bool mayBeIncomplete_;
    std::vector<std::filesystem::path> savedWithoutIt_;
};

class FileSaving {
public:
    // Checks the file and makes the temporary file beside it, or opens the file to be written in
    // place. Raises SaveError:
    // "Cannot create file "<file>": <reason>" when the file may not be written, or is new and the
    // folder does not take it; "Cannot create a temporary file in the folder of "<file>":
    // <reason>" when the file is there but the folder takes no temporary for another reason than
    // permission (no room for a new entry, ...); "<file>: not a regular file"; "Cannot write file
    // "<file>": Is a directory".
    explicit FileSaving(std::filesystem::path file);
    // Without commit() the temporary is removed and the file stays as it was.
    ~FileSaving();
    FileSaving(const FileSaving&) = delete;
    FileSaving& operator=(const FileSaving&) = delete;

    // Adds bytes to the new content. Raises SaveError "Cannot write file "<file>": <reason>"
    // (a full disk, ...); the temporary is then gone and the file as it was.
    void write(std::string_view bytes);
    // Writes what is left, syncs it and puts it in the file's place. Raises SaveError as write(),
    // and "Cannot write file "<file>": <reason>" when the rename fails; written in place, the
    // message ends in "; the file may be incomplete" once the file has been changed.
    void commit();

    // True when the file is written in place rather than replaced (see the top of this file).
    bool writesInPlace() const { return inPlace_; }

private:
    friend void saveFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

    // The two halves of commit(), so that several files are all written before any takes its
    // place. finishWriting() leaves the file as it was; putInPlace() does not sync the folder.
    void finishWriting();
    void putInPlace();
    // Removes a file that putInPlace() made where none was; false when it replaced one.
    bool takeBack();
    std::filesystem::path folder() const;

    void openInPlace();
    bool makeTemporary();
    void keepOwnerAndPermissions(unsigned owner, unsigned group, unsigned mode);
    void writeAll(std::string_view bytes);
    void writeInPlace();
    void syncAndClose();
    [[noreturn]] void fail(SaveError::Step step, int errnoValue);
    void discard();

    std::filesystem::path file_;     // as the caller named it, for messages
    std::filesystem::path target_;   // where the content goes: the file, or what its link names
    std::filesystem::path temporary_;
    bool existed_ = false;           // a file stood at target_ when the save began
    bool inPlace_ = false;
    bool changed_ = false;           // in place: the file no longer holds its old content
    bool placed_ = false;            // putInPlace() has succeeded
    bool reserved_ = false;          // in place: room for the new content was asked for
    long long oldSize_ = 0;          // in place: the file's length before the save
    int descriptor_ = -1;            // the temporary, or the file written in place
    std::string buffer_;             // in place: the whole new content until putInPlace()
};

// Saves `bytes` as the whole content of `file`, as FileSaving does.
void saveFile(const std::filesystem::path& file, std::string_view bytes);

// Saves several files as one: every file is written and synced beside itself before any takes its
// place, and then they take their places in order (those written in place last, as they cannot be
// taken back), and their folders are synced. When one fails, the others are left as they were;
// when one fails to take its place, those before it that were new are removed again, and those
// that replaced a file are named in the error (SaveError::savedWithoutIt()). Raises SaveError as
// FileSaving does, for the first file that fails.
void saveFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform
