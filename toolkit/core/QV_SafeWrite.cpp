/*
 * Replaces a file by writing the new bytes to a temporary file beside it and renaming that over
 * the target, so a reader sees either the old content or the new. CreateTempBeside makes and locks
 * the temporary file, the caller fills it, and CommitTemp or DiscardTemp ends its life;
 * WriteFileAtomically runs the whole sequence for a buffer. The locked descriptors sit in one
 * process-wide map keyed by temporary path. RemoveLeftovers relies on those locks to tell an
 * abandoned file from one still being written.
 */
#include "toolkit/core/QV_SafeWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace qv_safe {

namespace {

constexpr const char kMarker[] = ".partial-";
constexpr size_t kRandomLength = 6;  // what mkstemp puts in place of the X's

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

// The open, locked descriptors of the temporary files of this process.
std::mutex& LockMutex()
{
    static std::mutex m;
    return m;
}
// Touch the map only while holding LockMutex. It is allocated once and never destroyed, so it
// stays usable during static destruction at exit.
std::map<std::string, int>& Locks()
{
    static auto* locks = new std::map<std::string, int>();
    return *locks;
}

void Unlock(const std::string& tempPath)
{
    std::lock_guard<std::mutex> guard(LockMutex());
    auto it = Locks().find(tempPath);
    if (it == Locks().end())
        return;
    // Closing the descriptor also gives up its flock, so from here RemoveLeftovers may take the
    // file if it still exists.
    close(it->second);
    Locks().erase(it);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // The root keeps its slash: "/a.txt" gives "/", "/x/a.txt" gives "/x", and a bare "a.txt"
    // gives "." above.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SyncFolder(const std::string& folder, std::error_code& ec)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    // Some file systems cannot sync a folder; the rename itself has been made.
    const bool ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    if (!ok)
        ec = LastError();
    close(fd);
    return ok;
}

// Read without umask(), which would change it for other threads in between.
mode_t NewFileMode()
{
    // Used when the status file can't be read or has no Umask line; it yields 0644, while a umask
    // of 077 yields 0600.
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned int value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

} // namespace

// True for a non-empty base name, the marker and exactly six ASCII letters or digits. In
// "a.qv.partial-Ab12Cd" the marker starts at 4, and 4 + 9 + 6 matches the length of 19; sizeof
// counts the terminating null, hence the - 1.
bool IsTempName(const std::string& fileName)
{
    const size_t at = fileName.rfind(kMarker);
    if (at == std::string::npos || at == 0 || fileName.size() != at + sizeof kMarker - 1 + kRandomLength)
        return false;
    for (size_t i = at + sizeof kMarker - 1; i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool CreateTempBeside(const std::string& target, std::string& tempPath, std::error_code& ec, unsigned newMode)
{
    tempPath.clear();
    ec.clear();
    if (target.empty()) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // Appending to the full target path keeps both files in one folder, as rename cannot cross
    // file systems.
    std::string name = target + kMarker + std::string(kRandomLength, 'X');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    flock(fd, LOCK_EX | LOCK_NB);
    // mkstemp makes 0600: keep the mode of the file being replaced.
    struct stat st;
    // newMode counts only when no regular file exists at the target: an existing 0640 file stays
    // 0640 even if 0600 is passed. Zero means the umask decides.
    const mode_t fresh = newMode ? static_cast<mode_t>(newMode & 07777) : NewFileMode();
    fchmod(fd, stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : fresh);
    {
        std::lock_guard<std::mutex> guard(LockMutex());
        Locks()[name] = fd;
    }
    tempPath = name;
    return true;
}

void DiscardTemp(const std::string& tempPath)
{
    if (tempPath.empty())
        return;
    // The name goes before the lock does, so a concurrent RemoveLeftovers can't find the file
    // unlocked.
    unlink(tempPath.c_str());
    Unlock(tempPath);
}

// Consumes tempPath whatever the outcome: it is either renamed or deleted. When durable, a false
// result can also come from syncing the folder, and by then the target already holds the new
// content.
bool CommitTemp(const std::string& tempPath, const std::string& target, std::error_code& ec, bool durable)
{
    ec.clear();
    if (tempPath.empty() || target.empty()) {
        ec = std::make_error_code(std::errc::invalid_argument);
        DiscardTemp(tempPath);
        return false;
    }
    // The bytes reach the disk before the name does.
    const int fd = durable ? open(tempPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    bool ok = !durable || fd >= 0;
    if (!ok)
        ec = LastError();
    if (ok && durable && fsync(fd) != 0) {
        ec = LastError();
        ok = false;
    }
    // A flock belongs to the open that took it, so closing this second descriptor leaves the lock
    // from CreateTempBeside in force.
    if (fd >= 0)
        close(fd);
    if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
        ec = LastError();
        ok = false;
    }
    if (!ok) {
        DiscardTemp(tempPath);
        return false;
    }
    Unlock(tempPath);
    return !durable || SyncFolder(FolderOf(target), ec);
}

bool WriteFileAtomically(const std::string& target, const void* pData, size_t nSize, std::error_code& ec,
                         unsigned newMode)
{
    std::string temp;
    if (!CreateTempBeside(target, temp, ec, newMode))
        return false;
    const int fd = open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool ok = fd >= 0;
    if (!ok)
        ec = LastError();
    const char* p = static_cast<const char*>(pData);
    size_t done = 0;
    while (ok && done < nSize) {
        // write may accept fewer bytes than asked, so the loop resumes at done; an interrupted
        // call is repeated. With nSize 0 the loop is skipped and the target becomes an empty file.
        const ssize_t w = write(fd, p + done, nSize - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ec = w < 0 ? LastError() : std::make_error_code(std::errc::io_error);
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // A failing close can report a late write error, so it stops the commit; an earlier error in
    // ec is kept.
    if (fd >= 0 && close(fd) != 0 && ok) {
        ec = LastError();
        ok = false;
    }
    if (!ok) {
        DiscardTemp(temp);
        return false;
    }
    return CommitTemp(temp, target, ec);
}

// Deletes abandoned temporary files of this one target and returns how many went; an empty target
// or unreadable folder gives 0.
int RemoveLeftovers(const std::string& target)
{
    if (target.empty())
        return 0;
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(target) + kMarker;
    // Every project opened comes here: the folder is read into a buffer of our own, as
    // opendir's of 32 KiB took most of the time of opening a small project.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    // Names are gathered first and deleted after the scan, so the folder isn't changed by this
    // function while being read.
    std::vector<std::string> found;
    alignas(dirent64) char buffer[4096];
    for (ssize_t n; (n = getdents64(dir, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            // Records vary in length, so d_reclen is the only way to the next one.
            at += entry->d_reclen;
            const std::string name = entry->d_name;
            if (name.size() == prefix.size() + kRandomLength && name.compare(0, prefix.size(), prefix) == 0 &&
                IsTempName(name))
                found.push_back(folder + "/" + name);
        }
    }
    close(dir);
    int removed = 0;
    for (const std::string& path : found) {
        // A save still writing holds its lock: only files nobody holds are left over.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat st;
        const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        // The order matters: unlink runs only once the lock is won. The lock also conflicts with
        // one held through another descriptor of this same process, so its own unfinished saves
        // are spared.
        if (plain && flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0)
            ++removed;
        close(fd);
    }
    return removed;
}

} // namespace qv_safe
