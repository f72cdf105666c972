/*
 * Supplies file system operations on POSIX paths held as strings: taking paths apart, copying,
 * moving, trashing, creating folders and finding base folders. CopyItem prepares its result under
 * a temporary name beside the target and then renames it into place, and MoveItem falls back on it
 * when rename() cannot cross file systems. Paths lose their trailing slashes before most calls,
 * because a slash after a symbolic link makes the system follow the link instead of treating the
 * link as the item. Operations that change the disk return a bool and take an error code for the
 * reason.
 */
#include "toolkit/core/QV_FileSystem_p.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace qv_fs {

namespace {

std::error_code LastErrno()
{
    return std::error_code(errno, std::generic_category());
}

// Works on the text alone and resolves no symbolic links: "/a/../b/" becomes "/b". If the current
// folder cannot be determined, the stripped input comes back.
std::string AbsoluteText(const std::string& path)
{
    std::error_code ec;
    fs::path abs = fs::absolute(StripTrailingSlashes(path), ec);
    if (ec)
        return StripTrailingSlashes(path);
    return StripTrailingSlashes(abs.lexically_normal().string());
}

// A free name for a temporary sibling of `path` (the name is created as an
// empty file with O_EXCL to reserve it; the caller replaces it).
std::string ReserveSiblingName(const std::string& path, std::error_code& ec)
{
    std::string dir = DeleteLastComponent(AbsoluteText(path));
    if (dir.empty())
        dir = ".";
    // For "/a/b.txt" the pattern is "/a/.b.txt.tmp-XXXXXX". Staying in the target's folder keeps
    // the later rename() on one file system, and the root is left out to avoid a double slash.
    std::string pattern = (dir == "/" ? std::string() : dir) + "/." + LastComponent(path) + ".tmp-XXXXXX";
    // mkstemp() replaces the X characters in place, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    int fd = mkstemp(buf.data());
    if (fd < 0) {
        ec = LastErrno();
        return std::string();
    }
    close(fd);
    return std::string(buf.data());
}

bool CopyFileContents(const std::string& from, const std::string& to, std::error_code& ec)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        ec = LastErrno();
        return false;
    }
    struct stat st;
    fstat(in, &st);
    // Without O_CREAT the target has to exist already, as the reserved temporary file does.
    // O_NOFOLLOW refuses a symbolic link put in its place.
    int out = open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (out < 0) {
        ec = LastErrno();
        close(in);
        return false;
    }
    char buf[65536];
    bool bOk = true;
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ec = LastErrno();
            bOk = false;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(out, buf, static_cast<size_t>(n), ec)) {
            bOk = false;
            break;
        }
    }
    // The mode comes last because writing to a file can clear its set-user-ID and set-group-ID
    // bits.
    fchmod(out, st.st_mode & 07777);
    // Some file systems report a failed write only on close. An earlier error in ec is kept.
    if (close(out) != 0 && bOk) {
        ec = LastErrno();
        bOk = false;
    }
    close(in);
    return bOk;
}

// Replaces `to` by `from` (a finished temporary sibling).
bool ReplaceWith(const std::string& from, const std::string& to, std::error_code& ec)
{
    struct stat stTo, stFrom;
    // lstat() looks at a link itself, so a link to a folder does not count as a folder and is
    // replaced by the rename.
    bool bToExists = lstat(to.c_str(), &stTo) == 0;
    bool bFromDir = lstat(from.c_str(), &stFrom) == 0 && S_ISDIR(stFrom.st_mode);
    // rename() replaces files atomically; a folder on either side has to go first.
    if (bToExists && (S_ISDIR(stTo.st_mode) || bFromDir)) {
        fs::remove_all(to, ec);
        if (ec)
            return false;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        ec = LastErrno();
        return false;
    }
    return true;
}

// Encodes byte by byte, so a UTF-8 character becomes several escapes: a blank gives "%20" and "é"
// gives "%C3%A9". Slashes stay, as the result is still a path.
std::string PercentEncodePath(const std::string& path)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out.push_back(static_cast<char>(c));
        else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The mount point holding `path` (walks up while the device stays the same).
std::string MountTop(const std::string& absPath)
{
    struct stat st;
    if (lstat(absPath.c_str(), &st) != 0)
        return "/";
    dev_t dev = st.st_dev;
    std::string cur = absPath;
    for (;;) {
        std::string parent = DeleteLastComponent(cur);
        if (parent.empty() || parent == cur)
            return cur;
        struct stat pst;
        if (stat(parent.c_str(), &pst) != 0 || pst.st_dev != dev)
            return cur;
        if (parent == "/")
            return parent;
        cur = parent;
    }
}

// Writes the info file first and then renames the item into "files", so trashDir must be on the
// item's file system. infoPathText is the original location to record, absolute or relative to the
// volume as the caller decides.
bool TrashInto(const std::string& trashDir, const std::string& absPath, const std::string& infoPathText,
               std::error_code& ec)
{
    if (!MakeFolders(trashDir + "/files", 0700, ec) || !MakeFolders(trashDir + "/info", 0700, ec))
        return false;
    const std::string name = LastComponent(absPath);
    char date[32];
    time_t now = time(nullptr);
    struct tm tmNow;
    localtime_r(&now, &tmNow);
    strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tmNow);
    const std::string info = "[Trash Info]\nPath=" + PercentEncodePath(infoPathText) + "\nDeletionDate=" + date + "\n";
    for (int n = 1; n < 10000; ++n) {
        // The first try uses the plain name, later ones append a number: "a.txt", "a.txt.2",
        // "a.txt.3".
        const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
        const std::string infoFile = trashDir + "/info/" + entry + ".trashinfo";
        // O_EXCL makes creating the info file the reservation of the entry name. If the name is
        // taken, the next number is tried.
        int fd = open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            ec = LastErrno();
            return false;
        }
        bool bWritten = write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        bWritten = close(fd) == 0 && bWritten;
        if (!bWritten) {
            unlink(infoFile.c_str());
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
        const std::string target = trashDir + "/files/" + entry;
        struct stat st;
        // An item can lie in "files" without an info file. rename() could overwrite it, so the
        // reservation is given up and the next number is tried.
        if (lstat(target.c_str(), &st) == 0) {
            unlink(infoFile.c_str());
            continue;
        }
        if (rename(absPath.c_str(), target.c_str()) == 0)
            return true;
        ec = LastErrno();
        // The item has not moved, so its info file must not stay behind as an entry without
        // content.
        unlink(infoFile.c_str());
        return false;
    }
    ec = std::make_error_code(std::errc::file_exists);
    return false;
}

} // namespace

// Keeps the last character, so "/" and "///" both give "/" and an empty path stays empty.
std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// "/a/b/" gives "/a", "/a" gives "/", and the root stays the root. A bare name such as "a" gives
// an empty string, which callers have to treat as the current folder.
std::string DeleteLastComponent(const std::string& path)
{
    std::string p = StripTrailingSlashes(path);
    if (p == "/")
        return p;
    size_t nSlash = p.rfind('/');
    if (nSlash == std::string::npos)
        return std::string();
    if (nSlash == 0)
        return "/";
    return StripTrailingSlashes(p.substr(0, nSlash));
}

std::string LastComponent(const std::string& path)
{
    std::string p = StripTrailingSlashes(path);
    if (p == "/")
        return p;
    size_t nSlash = p.rfind('/');
    return nSlash == std::string::npos ? p : p.substr(nSlash + 1);
}

// Position of the last dot: 5 for "a.tar.gz". A leading dot marks a hidden name and not an
// extension, so ".profile" has none, and neither has "dir.d/file", where the dot belongs to a
// folder.
size_t ExtensionDot(const std::string& name)
{
    size_t nDot = name.rfind('.');
    if (nDot == std::string::npos || nDot == 0 || name.find('/', nDot) != std::string::npos)
        return std::string::npos;
    return nDot;
}

// A zero character is refused because system calls would end the name there.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A symbolic link counts as existing even when its target is missing.
bool Exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && lstat(StripTrailingSlashes(path).c_str(), &st) == 0;
}

// Compares device and inode, so two hard links to one file are the same item, while a symbolic
// link differs from its target. False if either path is missing.
bool SameItem(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return lstat(StripTrailingSlashes(a).c_str(), &sa) == 0 && lstat(StripTrailingSlashes(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool MoveItem(const std::string& from, const std::string& to, bool bReplace, std::error_code& ec)
{
    const std::string src = StripTrailingSlashes(from);
    const std::string dst = StripTrailingSlashes(to);
    if (Exists(dst) && !bReplace) {
        ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    if (Exists(dst)) {
        struct stat stTo, stFrom;
        lstat(dst.c_str(), &stTo);
        lstat(src.c_str(), &stFrom);
        if (S_ISDIR(stTo.st_mode) || S_ISDIR(stFrom.st_mode)) {
            fs::remove_all(dst, ec);
            ec.clear(); // a failed removal shows up as a failed move below
        }
    }
    if (rename(src.c_str(), dst.c_str()) == 0)
        return true;
    if (errno != EXDEV) {
        ec = LastErrno();
        return false;
    }
    // Another file system: copy, then remove the original.
    if (!CopyItem(src, dst, ec))
        return false;
    // Reached only after a complete copy. If the removal fails, the result is false although the
    // copy is already at the destination.
    fs::remove_all(src, ec);
    return !ec;
}

bool CopyItem(const std::string& from, const std::string& to, std::error_code& ec)
{
    const std::string src = StripTrailingSlashes(from);
    const std::string dst = StripTrailingSlashes(to);
    struct stat st;
    if (lstat(src.c_str(), &st) != 0) {
        ec = LastErrno();
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // A folder copied into itself would never end.
        const std::string absSrc = AbsoluteText(src) + "/";
        const std::string absDst = AbsoluteText(dst) + "/";
        if (absDst.compare(0, absSrc.size(), absSrc) == 0) {
            ec = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
    }
    struct stat stDst;
    // rename() cannot put a file over a folder, so a plain file whose target is an existing folder
    // takes the path below, where ReplaceWith removes the folder first.
    if (S_ISREG(st.st_mode) && !(lstat(dst.c_str(), &stDst) == 0 && S_ISDIR(stDst.st_mode))) {
        // A plain file goes through the one write-then-rename helper, like every save.
        std::string partial;
        if (!qv_safe::CreateTempBeside(dst, partial, ec, st.st_mode & 07777))
            return false;
        if (!CopyFileContents(src, partial, ec)) {
            qv_safe::DiscardTemp(partial);
            return false;
        }
        return qv_safe::CommitTemp(partial, dst, ec);
    }
    std::string temp = ReserveSiblingName(dst, ec);
    if (temp.empty())
        return false;
    bool bOk = false;
    if (S_ISLNK(st.st_mode)) {
        // The reserved name exists as an empty file, and neither a link nor a folder can be
        // created while it does.
        unlink(temp.c_str());
        fs::copy_symlink(src, temp, ec);
        bOk = !ec;
    } else if (S_ISDIR(st.st_mode)) {
        unlink(temp.c_str());
        // The copy stays closed to other users while it fills. The source's mode is applied at the
        // end, which also lets a folder without write permission be filled.
        if (mkdir(temp.c_str(), 0700) != 0) {
            ec = LastErrno();
        } else {
            fs::copy(src, temp, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
            bOk = !ec && chmod(temp.c_str(), st.st_mode & 07777) == 0;
        }
    } else {
        bOk = CopyFileContents(src, temp, ec);
    }
    if (bOk && ReplaceWith(temp, dst, ec))
        return true;
    // A separate error code keeps the clean-up from overwriting the reason already in ec.
    std::error_code ignored;
    fs::remove_all(temp, ignored);
    return false;
}

// The kernel checks and renames in one step, so an item that appears at the destination in the
// meantime is not overwritten.
bool RenameNoReplace(const std::string& from, const std::string& to, std::error_code& ec)
{
    const std::string src = StripTrailingSlashes(from);
    const std::string dst = StripTrailingSlashes(to);
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL can mean that the file system does not support the flag, ENOSYS that the kernel lacks
    // the call. Only then do the separate check and plain rename() below run.
    if (errno != EINVAL && errno != ENOSYS) {
        ec = LastErrno();
        return false;
    }
    if (Exists(dst)) {
        ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    if (rename(src.c_str(), dst.c_str()) != 0) {
        ec = LastErrno();
        return false;
    }
    return true;
}

bool MoveToTrash(const std::string& path, std::error_code& ec)
{
    const std::string abs = AbsoluteText(path);
    struct stat st;
    if (lstat(abs.c_str(), &st) != 0) {
        ec = LastErrno();
        return false;
    }
    const std::string homeTrash = XdgDir("XDG_DATA_HOME", ".local/share") + "/Trash";
    // Kept apart from ec, since failing to create the home trash is no error as long as the
    // volume's own trash works.
    std::error_code ecHome;
    if (MakeFolders(homeTrash, 0700, ecHome)) {
        struct stat stTrash;
        // TrashInto moves by rename(), which works only within one file system, so the home trash
        // is used only for items on the same device.
        if (stat(homeTrash.c_str(), &stTrash) == 0 && stTrash.st_dev == st.st_dev)
            return TrashInto(homeTrash, abs, abs, ec);
    }
    // Another volume: its own per-user trash at the top of that volume.
    const std::string top = MountTop(abs);
    const std::string topTrash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(getuid());
    // For "/media/usb/a/b" with the top "/media/usb" this is "a/b". The root already ends in a
    // slash, so only one character is cut there.
    std::string relative = abs.substr(top == "/" ? 1 : top.size() + 1);
    return TrashInto(topTrash, abs, relative, ec);
}

// write() may take fewer bytes than asked: if 4 of 10 are accepted, the next round offers the 6
// from p + 4. An interrupted call is repeated, and a result of 0 counts as an error so that the
// loop cannot spin forever.
bool WriteAll(int fd, const void* pData, size_t nSize, std::error_code& ec)
{
    const char* p = static_cast<const char*>(pData);
    for (size_t done = 0; done < nSize;) {
        ssize_t w = write(fd, p + done, nSize - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ec = w < 0 ? LastErrno() : std::make_error_code(std::errc::io_error);
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const void* pData, size_t nSize, std::error_code& ec)
{
    return qv_safe::WriteFileAtomically(StripTrailingSlashes(path), pData, nSize, ec);
}

// HOME counts only when it is an absolute path; otherwise the password database is asked. Empty
// when neither gives a folder.
std::string HomeDir()
{
    const char* pHome = getenv("HOME");
    if (pHome && pHome[0] == '/')
        return StripTrailingSlashes(pHome);
    struct passwd pw, *pResult = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &pResult) == 0 && pResult && pw.pw_dir)
        return StripTrailingSlashes(pw.pw_dir);
    return std::string();
}

// A relative value in the variable is ignored. With the home "/home/u" and the fallback
// ".local/share" the result is "/home/u/.local/share"; without a home it is empty.
std::string XdgDir(const char* pVariable, const char* pHomeFallback)
{
    const char* pValue = getenv(pVariable);
    if (pValue && pValue[0] == '/')
        return StripTrailingSlashes(pValue);
    std::string home = HomeDir();
    if (home.empty())
        return std::string();
    return home + "/" + pHomeFallback;
}

// Creates missing parents first by calling itself, each with the same mode, which the process
// umask can still reduce. A folder that already exists succeeds and keeps its mode, and a link to
// a folder is accepted because stat() follows it.
bool MakeFolders(const std::string& path, unsigned nMode, std::error_code& ec)
{
    if (path.empty()) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    std::string p = StripTrailingSlashes(path);
    struct stat st;
    if (stat(p.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    std::string parent = DeleteLastComponent(p);
    // A single relative name has an empty parent and the root is its own parent; both end the
    // recursion.
    if (!parent.empty() && parent != p && !MakeFolders(parent, nMode, ec))
        return false;
    // EEXIST is accepted because another process may create the folder between the check above and
    // this call.
    if (mkdir(p.c_str(), nMode) != 0 && errno != EEXIST) {
        ec = LastErrno();
        return false;
    }
    return true;
}

} // namespace qv_fs
