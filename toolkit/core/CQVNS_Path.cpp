/*
 * Holds one path as UTF-8 text and carries out the file work on it through POSIX calls,
 * std::filesystem and the qv_fs helpers. The setters decide whether there is a path at all; the
 * operations check that flag, and usually for empty text too, before they touch the disk. Results
 * come back as bool, and many failures also leave their error code in m_NSError. A move or copy
 * leaves the stored path as it was, while a rename changes it.
 */
#include "toolkit/core/CQVNS_Path.h"

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_FileSystem_p.h"
#include "toolkit/core/QV_Resources.h"

#include <utf8cpp/utf8.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Call it right after the failed call, before anything else can change errno.
std::error_code LastErrno()
{
    return std::error_code(errno, std::generic_category());
}

int HexValue(char c)
{
    return QV_AsciiHexDigitValue(static_cast<unsigned char>(c));
}

// Turns each %XX into one byte: "%20" gives 2 * 16 + 0 = 32, a space. A percent sign without two
// hex digits after it is copied as it stands, so "100%" stays the same. Decoded bytes are not
// looked at again: "%2541" gives "%41".
std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

CQVNS_Path::CQVNS_Path() = default;

void CQVNS_Path::GetPathString(CQV_String* pOut) const
{
    if (pOut)
        pOut->SetString(m_bHasPath ? m_NSPathString.c_str() : "");
}

void CQVNS_Path::SetPathWithNSURL(const std::string& url)
{
    if (url.compare(0, 7, "file://") == 0) {
        std::string rest = url.substr(7);
        if (rest.compare(0, 9, "localhost") == 0)
            rest.erase(0, 9);
        SetPathWithNSString(PercentDecode(rest));
    } else {
        SetPathWithNSString(url);
    }
}

// Null or invalid UTF-8 leaves the object without a path. An empty string is accepted and counts
// as a path that is set, which is why the operations test for empty text separately.
void CQVNS_Path::SetPathWithCString(const char* pUtf8)
{
    const size_t nLength = pUtf8 ? strlen(pUtf8) : 0;
    // Most paths are plain ASCII, valid as they stand: the decoder's checks were most of
    // the time of every path made.
    size_t nAscii = 0;
    while (nAscii < nLength && static_cast<unsigned char>(pUtf8[nAscii]) < 0x80)
        ++nAscii;
    // Only the part from the first non-ASCII byte on needs the decoder. The cut cannot fall inside
    // a character, since every byte of a longer UTF-8 sequence is 0x80 or above.
    if (!pUtf8 || (nAscii < nLength && !utf8::is_valid(pUtf8 + nAscii, pUtf8 + nLength))) {
        m_NSPathString.clear();
        m_bHasPath = false;
        return;
    }
    // Assigned in place: every copied path passes through here.
    m_NSPathString.assign(pUtf8, nLength);
    m_bHasPath = true;
}

void CQVNS_Path::SetPathWithNSString(const std::string& path)
{
    m_NSPathString = path;
    m_bHasPath = true;
}

std::string CQVNS_Path::GetFullPathString() const
{
    return m_NSPathString;
}

std::string CQVNS_Path::GetDirectoryString(bool bTrailingSlash) const
{
    return QV_GetParentPathText(m_NSPathString, bTrailingSlash);
}

std::string CQVNS_Path::GetFilenameString(bool bWithoutExtension) const
{
    std::string name = qv_fs::LastComponent(m_NSPathString);
    if (bWithoutExtension) {
        size_t nDot = qv_fs::ExtensionDot(name);
        if (nDot != std::string::npos)
            name.erase(nDot);
    }
    return name;
}

std::string CQVNS_Path::GetExtensionString(bool bWithDot) const
{
    std::string name = qv_fs::LastComponent(m_NSPathString);
    size_t nDot = qv_fs::ExtensionDot(name);
    std::string ext = nDot == std::string::npos ? std::string() : name.substr(nDot + 1);
    // For a name without an extension this is an empty string, or just "." when the dot is asked
    // for.
    return bWithDot ? "." + ext : ext;
}

// Any kind of item counts, folders included. As lstat does not follow links, a link whose target
// is gone exists too.
bool CQVNS_Path::FileExists() const
{
    struct stat st;
    return m_bHasPath && !m_NSPathString.empty() && lstat(m_NSPathString.c_str(), &st) == 0;
}

// Unlike FileExists this follows links, so a link to a folder counts as a folder.
bool CQVNS_Path::FolderExists() const
{
    struct stat st;
    return m_bHasPath && !m_NSPathString.empty() && stat(m_NSPathString.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

// A leading backslash counts as absolute, just like a slash; an empty path is neither.
bool CQVNS_Path::IsRelative() const
{
    return m_bHasPath && !m_NSPathString.empty() && m_NSPathString[0] != '/' && m_NSPathString[0] != '\\';
}

bool CQVNS_Path::IsDirectory() const
{
    return FolderExists();
}

// False also means that there is no such folder or that it could not be read; in the latter case
// m_NSError holds the reason.
bool CQVNS_Path::IsDirectoryEmpty()
{
    if (!FolderExists())
        return false;
    std::error_code ec;
    fs::directory_iterator it(m_NSPathString, ec);
    m_NSError = ec;
    if (ec)
        return false;
    return it == fs::directory_iterator();
}

bool CQVNS_Path::CreateFolder()
{
    if (!m_bHasPath || m_NSPathString.empty())
        return false;
    // Makes one level only: the parent must exist, and a folder that is already there is a
    // failure.
    if (mkdir(m_NSPathString.c_str(), 0777) != 0) {
        m_NSError = LastErrno();
        return false;
    }
    return true;
}

bool CQVNS_Path::CreateFile(bool bOverwrite)
{
    if (!m_bHasPath || m_NSPathString.empty())
        return false;
    if (!bOverwrite && FileExists())
        return false;
    // With O_NOFOLLOW a link in the last place makes the call fail, instead of emptying the file
    // it points to.
    int nFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW;
    // O_EXCL repeats the test above inside the call itself, so a file that appears between the two
    // is not emptied.
    if (!bOverwrite)
        nFlags |= O_EXCL;
    int fd = open(m_NSPathString.c_str(), nFlags, 0666);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool CQVNS_Path::DeleteFile(bool)
{
    // Never the whole file system, whatever a caller computed.
    if (!m_bHasPath || m_NSPathString.empty() || qv_fs::StripTrailingSlashes(m_NSPathString) == "/")
        return false;
    std::error_code ec;
    // Takes a folder with everything in it. A path that does not exist is no error for remove_all,
    // so the answer is then true.
    fs::remove_all(m_NSPathString, ec);
    if (ec) {
        m_NSError = ec;
        return false;
    }
    return true;
}

bool CQVNS_Path::DeleteFolder(bool bForce)
{
    // Without bForce only an existing, empty folder gets past this line, as IsDirectoryEmpty is
    // false for everything else.
    if (!bForce && !IsDirectoryEmpty())
        return false;
    return DeleteFile(false);
}

bool CQVNS_Path::MoveFileTo(CQVNS_Path* pTarget, bool bOverwrite)
{
    if (!pTarget || !m_bHasPath || !pTarget->m_bHasPath || m_NSPathString.empty())
        return false;
    std::string dest = pTarget->m_NSPathString;
    // A target that is a folder receives the item under its own name: "/a/x.svg" moved to "/b"
    // ends as "/b/x.svg".
    if (pTarget->FolderExists())
        dest = qv_fs::StripTrailingSlashes(dest) + "/" + GetFilenameString(false);
    if (qv_fs::SameItem(m_NSPathString, dest))
        return true; // already there; removing the "existing" item would lose it
    if (qv_fs::Exists(dest) && !bOverwrite) {
        // No system call failed here; the cleared error lets a caller tell a refused overwrite
        // from a real failure.
        m_NSError.clear();
        return false;
    }
    std::error_code ec;
    return qv_fs::MoveItem(m_NSPathString, dest, bOverwrite, ec);
}

bool CQVNS_Path::MoveFileToTrash()
{
    if (!m_bHasPath || m_NSPathString.empty())
        return false;
    std::error_code ec;
    if (!qv_fs::MoveToTrash(m_NSPathString, ec)) {
        m_NSError = ec;
        return false;
    }
    return true;
}

bool CQVNS_Path::RenameFile(const std::string& newName)
{
    if (!m_bHasPath || m_NSPathString.empty() || !qv_fs::IsPlainName(newName)) {
        m_NSError = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    std::string dir = qv_fs::DeleteLastComponent(m_NSPathString);
    // Avoids a double slash at the root: "/a" renamed to "b" gives "/b". A path of just a name has
    // no folder part, and the new name then stands alone.
    std::string dest = dir.empty() ? newName : qv_fs::StripTrailingSlashes(dir) + (dir == "/" ? "" : "/") + newName;
    std::error_code ec;
    if (!qv_fs::RenameNoReplace(m_NSPathString, dest, ec)) {
        m_NSError = ec;
        return false;
    }
    // Follows the item only after the rename has succeeded, so on failure the object still names
    // the old one.
    m_NSPathString = dest;
    return true;
}

bool CQVNS_Path::CopyFileTo(CQVNS_Path* pDestination, const char* pNewName, bool bOverwrite, CQVNS_Path* pNewPath)
{
    if (!pDestination || !m_bHasPath || !pDestination->m_bHasPath || m_NSPathString.empty())
        return false;
    if (pNewName && !qv_fs::IsPlainName(pNewName)) {
        m_NSError = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    std::string dest;
    // For "/a/x.svg" the folder "/b" gives "/b/x.svg", or "/b/y.svg" with the new name y.svg. If
    // "/b/z.svg" is no folder, a new name replaces its last part, giving "/b/y.svg"; without one
    // it is the destination itself.
    if (pDestination->FolderExists()) {
        dest = qv_fs::StripTrailingSlashes(pDestination->m_NSPathString) + "/" +
               (pNewName ? std::string(pNewName) : GetFilenameString(false));
    } else if (pNewName) {
        std::string dir = pDestination->GetDirectoryString(false);
        dest = (dir.empty() ? std::string() : qv_fs::StripTrailingSlashes(dir) + (dir == "/" ? "" : "/")) + pNewName;
    } else {
        dest = pDestination->m_NSPathString;
    }
    if (qv_fs::Exists(dest) && !bOverwrite) {
        m_NSError.clear();
        return false;
    }
    std::error_code ec;
    if (!qv_fs::CopyItem(m_NSPathString, dest, ec)) {
        m_NSError = ec;
        return false;
    }
    if (pNewPath)
        pNewPath->SetPathWithNSString(dest);
    return true;
}

std::vector<std::string> CQVNS_Path::GetChildPaths()
{
    std::vector<std::string> children;
    std::error_code ec;
    fs::directory_iterator it(m_bHasPath ? m_NSPathString : std::string(), ec);
    m_NSError = ec;
    if (ec)
        return children;
    // Keeps the root from doubling its slash: a child of "/" becomes "/bin", not "//bin".
    const std::string base = qv_fs::StripTrailingSlashes(m_NSPathString);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        children.push_back((base == "/" ? "" : base) + "/" + it->path().filename().string());
    }
    // A failed step turns the iterator into the end one, so the loop stops as if finished. The
    // list is dropped, so that a partial one is not taken for the whole.
    if (ec) {
        m_NSError = ec;
        children.clear();
    }
    return children;
}

bool CQVNS_Path::CreateShortcut(CQVNS_Path* pShortcutAt)
{
    if (!pShortcutAt || !m_bHasPath || !pShortcutAt->m_bHasPath || m_NSPathString.empty())
        return false;
    std::string target = m_NSPathString;
    // A relative target would be resolved from the folder of the link and not from the current
    // one, so it is made absolute first.
    if (target[0] != '/') {
        std::error_code ec;
        target = fs::absolute(target, ec).string();
        if (ec)
            return false;
    }
    return symlink(target.c_str(), qv_fs::StripTrailingSlashes(pShortcutAt->m_NSPathString).c_str()) == 0;
}

bool CQVNS_Path::IsShortcut() const
{
    struct stat st;
    // With a trailing slash lstat would follow the link and report its target, so the slash has to
    // go.
    return m_bHasPath && !m_NSPathString.empty() &&
           lstat(qv_fs::StripTrailingSlashes(m_NSPathString).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CQVNS_Path::ResolveShortcut(CQVNS_Path* pTarget)
{
    if (!pTarget || !IsShortcut())
        return false;
    std::error_code ec;
    const std::string link = qv_fs::StripTrailingSlashes(m_NSPathString);
    fs::path target = fs::read_symlink(link, ec);
    if (ec)
        return false;
    // A relative target counts from the link's folder: "/a/link" pointing to "../b/x" gives
    // "/a/../b/x", which the normal form below shortens to "/b/x". Only one link is followed, and
    // the target need not exist.
    if (target.is_relative())
        target = fs::path(link).parent_path() / target;
    pTarget->SetPathWithNSString(target.lexically_normal().string());
    return true;
}

std::string CQVNS_Path::GetTempPathString() const
{
    CQV_Path folder;
    QV_GetTempFolderPath(&folder);
    return folder.GetPathString();
}

std::string CQVNS_Path::GetResourcePathString() const
{
    CQV_Path folder;
    QV_GetBundleResourcePath(&folder);
    return folder.GetPathString();
}

std::string CQVNS_Path::GetDocumentsPathString() const
{
    CQV_Path folder;
    // A failed lookup and an empty folder path give the same answer, an empty string.
    if (!QV_GetDocumentsFolderPath(&folder) || folder.GetPathString().empty())
        return std::string();
    return folder.GetPathString();
}
