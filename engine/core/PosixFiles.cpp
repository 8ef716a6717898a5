// The file calls of engine/core/Files.h on a POSIX system.
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine::files {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::error_code(error, std::system_category()).message(); }
Outcome FailedWith(int error) { return Outcome::Failed(ErrnoText(error)); }

// Loops because write may take only part of the text: of 10000 bytes, a first call that takes 4096
// leaves 5904 for the next. On false, errno is the caller's only clue, so it must be read before
// another system call.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that arrives before anything is written is no failure; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

ReadResult Failed(std::string error) { return {ReadResult::Kind::Failed, std::move(error), 0}; }

}  // namespace

ReadResult ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    // O_NONBLOCK keeps the open of a pipe without a writer from hanging; the regular file check
    // below then turns the pipe away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that does not exist is an ordinary answer, so it gets the default result and no error
    // text.
    if (fd < 0) return errno == ENOENT ? ReadResult{} : Failed(ErrnoText(errno));
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        // The text is made before close, which may overwrite errno.
        std::string error = statted ? std::string("not a regular file") : ErrnoText(errno);
        ::close(fd);
        return Failed(std::move(error));
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return {ReadResult::Kind::TooLarge, {}, static_cast<std::uintmax_t>(info.st_size)};
    }
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string error = ErrnoText(errno);
            ::close(fd);
            return Failed(std::move(error));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The size from fstat is only a first check, since the file can grow while it is read.
        // With maxBytes 10000, a file of 9000 that becomes 12000 passes fstat, then is refused
        // after the second read (8192 + 3808). Exactly maxBytes is accepted.
        if (text.size() > maxBytes) {
            ::close(fd);
            return {ReadResult::Kind::Grew, {}, 0};
        }
    }
    ::close(fd);
    return {ReadResult::Kind::Read, {}, 0};
}

Outcome WriteNewFile(const std::string& dir, const std::string& prefix, const std::string& text, std::string& path,
                     bool& created) {
    // mkostemp creates exclusively: a name taken by anything, a link too, is never opened.
    path = dir + "/" + prefix + "XXXXXX";
    // Replaces the X's in `path` itself, which is how the caller learns the real name.
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    created = fd >= 0;
    if (!created) return FailedWith(errno);
    // The data must reach the disk before the caller renames the file into place, or a crash could
    // leave the final name on incomplete contents.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    // Close can report a late write error, but an earlier failure keeps its own errno.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written) return Outcome::Done();
    ::unlink(path.c_str());
    return FailedWith(error);
}

Outcome AppendWhole(const std::string& path, const std::string& text) {
    // Non-blocking, so a pipe put in its place fails instead of hanging the game.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return FailedWith(errno);
    struct stat info {};
    // The size must be taken before the write, as it is the point to cut back to: if 25 of 40
    // bytes reach a file of 100, it is truncated to 100 again.
    const bool statted = ::fstat(fd, &info) == 0;
    ssize_t n;
    do {
        n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    int error = n < 0 ? errno : ENOSPC;  // a short write is a full disk or a size limit
    const bool whole = n == static_cast<ssize_t>(text.size());
    if (!whole && n > 0 && statted && S_ISREG(info.st_mode)) {
        // Nobody else appends (the folder is locked), so the size before is where the line began.
        if (::ftruncate(fd, info.st_size) != 0) error = errno;
    }
    if (::close(fd) != 0 && whole) return FailedWith(errno);
    return whole ? Outcome::Done() : FailedWith(error);
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

Outcome RemoveFile(const std::string& path) {
    // A file already gone counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FailedWith(errno);
    return Outcome::Done();
}

Outcome LinkOrMove(const std::string& from, const std::string& to) {
    // Link refuses an existing `to`, and the rename that follows would replace it and take `from`
    // away. A caller that wants both names kept removes `to` first, as WriteDurably does.
    if (::link(from.c_str(), to.c_str()) != 0 && ::rename(from.c_str(), to.c_str()) != 0) return FailedWith(errno);
    return Outcome::Done();
}

Outcome Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) != 0 ? FailedWith(errno) : Outcome::Done();
}

// Syncing the folder makes a rename in it last through a crash; `opened` tells the caller which
// step failed.
Outcome SyncFolder(const std::string& dir, bool& opened) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    opened = fd >= 0;
    if (!opened) return FailedWith(errno);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? Outcome::Done() : FailedWith(error);
}

Outcome CreateFolders(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return ec ? Outcome::Failed(ec.message()) : Outcome::Done();
}

std::vector<std::string> FolderNames(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the walk without throwing, so a missing folder gives an empty list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

bool RemoveEntry(const std::string& path) {
    std::error_code ec;
    // False means either nothing was there or the removal failed.
    return fs::remove(path, ec);
}

// The source is left at -1, so just one object closes the descriptor.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

Outcome FolderLock::Take(const std::string& dir, const std::string& name, bool& busy) {
    busy = false;
    const std::string path = dir + "/" + name;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return FailedWith(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Separates a lock held elsewhere from other failures; the outcome is a failure in both
        // cases.
        busy = error == EWOULDBLOCK;
        return FailedWith(error);
    }
    // An earlier lock is let go only once the new one is held, so a failed Take leaves it in
    // force.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Outcome::Done();
}

}  // namespace engine::files
