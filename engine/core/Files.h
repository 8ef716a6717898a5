#pragma once
// The platform's file calls, as few and as plain as the preferences store, the reports and
// the data folder need them: read a small file, write and sync a new one, append a line,
// rename, link, remove, list, lock and sync a folder. One back-end
// file implements them per platform (PosixFiles.cpp); nothing else in the engine calls the
// system's file API. Each call stands alone and may be made from any thread. A failure comes
// back as the system's own words ("Permission denied"); the caller says which file it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::files {

// What a call that changes files did: all it was asked, or not, with the system's words why.
struct [[nodiscard]] Outcome {
    std::optional<std::string> error;  // set when it failed
    bool ok() const { return !error; }

    static Outcome Done() { return {}; }
    static Outcome Failed(std::string why) { return {std::move(why)}; }
};

struct ReadResult {
    enum class Kind {
        Read,      // `text` holds the whole file
        Missing,   // there is no such file
        Failed,    // it cannot be read: `error` says why ("not a regular file", the system's words)
        TooLarge,  // it is `size` bytes, more than the limit
        Grew,      // it grew past the limit while being read
    };
    Kind kind = Kind::Missing;
    std::string error;
    std::uintmax_t size = 0;
};
// Reads a regular file of at most `maxBytes` into `text`. The file is opened without blocking,
// so a pipe put in its place cannot hang the caller.
ReadResult ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& text);

// Creates a file of a fresh name `prefix`XXXXXX in `dir` (never an existing file or a link put
// there), writes `text` and syncs it to the disk; done when all of it is there. `path` gets
// its name; `created` says whether it could be made at all. A file that was made but not
// filled is removed again.
Outcome WriteNewFile(const std::string& dir, const std::string& prefix, const std::string& text, std::string& path,
                     bool& created);
// Appends `text` to `path` (created if missing, never through a link) in one write: on a short
// write the file is cut back, so it never ends in part of `text`. Done when all of it is there.
Outcome AppendWhole(const std::string& path, const std::string& text);
// Whether something is at `path` (a link is followed).
bool Exists(const std::string& path);
// Removes the file at `path`; done also when there was none.
Outcome RemoveFile(const std::string& path);
// Gives the file at `from` the second name `to` (a hard link), or where the file system has
// none, moves it there; done when `to` names it.
Outcome LinkOrMove(const std::string& from, const std::string& to);
// Renames `from` to `to` in one step, replacing a file at `to`.
Outcome Rename(const std::string& from, const std::string& to);
// Syncs the folder's entries, so renames in it survive a power loss. `opened` says whether
// the folder could be opened at all.
Outcome SyncFolder(const std::string& dir, bool& opened);
// Creates the folder and the folders above it that are missing.
Outcome CreateFolders(const std::string& dir);
// The names in a folder (no "." or ".."), in no particular order; none when it cannot be read.
std::vector<std::string> FolderNames(const std::string& dir);
// Removes a file or an empty folder; true when something was removed.
bool RemoveEntry(const std::string& path);

// Holds the lock on a folder for as long as it lives (the lock file `name` in it, never
// through a link); another process that asks for it meanwhile is refused.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();
    // Done when the lock is held; `busy` says whether another process holds it.
    Outcome Take(const std::string& dir, const std::string& name, bool& busy);

private:
    int fd_ = -1;
};

}  // namespace engine::files
