/*
 * Finds the program's folders, reads its resource files and looks up its texts by number. Folder
 * helpers create what they need and leave an errno-style status for QV_GetTempFolderStatus.
 * Resource look-ups start from ResourceFolder and return paths or bytes copied into a record the
 * caller owns. The language tables, the language location and the temporary sub-folder name are
 * process-wide, so loading and unloading must not overlap with look-ups. Texts come from the
 * loaded language first, then from the default table, which must have been loaded for that
 * fallback to work.
 */
#include "toolkit/core/QV_Resources.h"

#include "toolkit/core/QV_FileSystem_p.h"

#include <utf8cpp/utf8.h>

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MIVORA_SOURCE_DIR
#define MIVORA_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

const char* const kAppFolderName = "Mivora";
const char* const kDefaultLanguage = "en";

// Maps a text's number, written in decimal as KeyOf does, to the text itself.
typedef std::map<std::string, std::string> TextTable;

// Process-wide state, set on the main thread during start-up.
bool g_bDefaultLoaded = false;
TextTable g_DefaultTable;
// May be true while g_LanguageTable is empty: a language without a strings file still loads for
// its layouts.
bool g_bLanguageLoaded = false;
TextTable g_LanguageTable;
std::string g_LanguageCode;
// Owned here: created by QV_LoadLanguageBundle and deleted by QV_UnloadLanguageBundle.
QV_RESOURCE_LOCATION* g_pLanguageLocation = nullptr;
std::string g_AppTempName;
// Per thread, as errno: an import worker's folder look-ups must not clobber the
// GUI thread's status between its call and its read.
thread_local int32_t g_nLastStatus = 0;

// stat follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- "key" = "value"; tables ------------------------------------------------

class StringsParser
{
public:
    StringsParser(const std::string& text) : m_Text(text) {}

    // Reads entries such as 12 = "Open"; until the text ends. A repeated key keeps its last value.
    // On a syntax error the table holds the entries read so far, so the caller must discard it.
    bool Parse(TextTable& table)
    {
        if (m_Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_nPos = 3;
        // The whole text is checked once here, which lets ReadToken copy bytes one at a time
        // without looking at character boundaries.
        if (!utf8::is_valid(m_Text.begin() + static_cast<long>(m_nPos), m_Text.end()))
            return false;
        for (;;) {
            if (!SkipSpaceAndComments())
                return false;
            if (m_nPos >= m_Text.size())
                return true;
            std::string key, value;
            if (!ReadToken(key) || !SkipSpaceAndComments() || !Expect('=') || !SkipSpaceAndComments() ||
                !ReadToken(value) || !SkipSpaceAndComments() || !Expect(';'))
                return false;
            table[key] = value;
        }
    }

private:
    bool Expect(char c)
    {
        if (m_nPos < m_Text.size() && m_Text[m_nPos] == c) {
            ++m_nPos;
            return true;
        }
        return false;
    }

    // Fails only on a block comment that is never closed. A line comment may end with the text
    // instead of a newline.
    bool SkipSpaceAndComments()
    {
        while (m_nPos < m_Text.size()) {
            char c = m_Text[m_nPos];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++m_nPos;
            } else if (m_Text.compare(m_nPos, 2, "//") == 0) {
                size_t nEnd = m_Text.find('\n', m_nPos);
                m_nPos = nEnd == std::string::npos ? m_Text.size() : nEnd + 1;
            } else if (m_Text.compare(m_nPos, 2, "/*") == 0) {
                size_t nEnd = m_Text.find("*/", m_nPos + 2);
                if (nEnd == std::string::npos)
                    return false;
                m_nPos = nEnd + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // Reads a quoted or a bare token and leaves the position just after it. A quoted token may be
    // empty, a bare one may not.
    bool ReadToken(std::string& out)
    {
        out.clear();
        if (m_nPos >= m_Text.size())
            return false;
        if (m_Text[m_nPos] != '"') {
            // Bare words: letters, digits and a few marks.
            while (m_nPos < m_Text.size() &&
                   (isalnum(static_cast<unsigned char>(m_Text[m_nPos])) || strchr("_.-", m_Text[m_nPos])))
                out.push_back(m_Text[m_nPos++]);
            return !out.empty();
        }
        ++m_nPos;
        while (m_nPos < m_Text.size()) {
            char c = m_Text[m_nPos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_nPos >= m_Text.size())
                return false;
            char e = m_Text[m_nPos++];
            switch (e) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case '"': out.push_back('"'); break;
            case '\'': out.push_back('\''); break;
            case '\\': out.push_back('\\'); break;
            case 'u':
            case 'U': {
                uint32_t cp = 0;
                for (int i = 0; i < 4; ++i) {
                    int v = m_nPos < m_Text.size() ? QV_AsciiHexDigitValue(static_cast<unsigned char>(m_Text[m_nPos])) : -1;
                    if (v < 0)
                        return false;
                    cp = cp * 16 + static_cast<uint32_t>(v);
                    ++m_nPos;
                }
                // Surrogate halves are not characters and have no UTF-8 form, so pairs of them are
                // refused too.
                if (cp >= 0xD800 && cp <= 0xDFFF)
                    return false;
                utf8::append(cp, std::back_inserter(out));
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    const std::string& m_Text;
    size_t m_nPos = 0;
};

// Missing file: false with bMissing set; unreadable or malformed: false.
bool LoadTable(const std::string& file, TextTable& table, bool* pbMissing = nullptr)
{
    // Cleared first and filled only on success, so every failure leaves the caller with an empty
    // table.
    table.clear();
    if (pbMissing)
        *pbMissing = !qv_fs::Exists(file);
    size_t nSize = 0;
    char* pData = QV_ReadWholeFile(CQV_Path(file), &nSize);
    if (!pData)
        return false;
    std::string text(pData, nSize);
    delete[] pData;
    // Every start of the program in one process reads the same tables again: the last
    // text parsed of each file is kept with its table, and only a changed text is
    // parsed anew.
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::string, TextTable>> parsedTexts;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = parsedTexts.find(file);
    // The file is still read at each call; comparing its full text, not its date, decides whether
    // the kept table is current. What is saved is the parsing.
    if (it != parsedTexts.end() && it->second.first == text) {
        table = it->second.second;
        return true;
    }
    // Parsed into a table of its own, so a malformed text changes neither the caller's table nor
    // the entry kept from the last good one.
    TextTable parsed;
    if (!StringsParser(text).Parse(parsed))
        return false;
    // The copy has to come before the next line moves the parsed table into the cache.
    table = parsed;
    parsedTexts[file] = {std::move(text), std::move(parsed)};
    return true;
}

// Only the low 32 bits count and they are read as signed: 4294967295 becomes "-1". The longest
// result, "-2147483648", takes 12 bytes with its terminator and fits the buffer.
std::string KeyOf(unsigned long nTextId)
{
    char key[16];
    snprintf(key, sizeof key, "%d", static_cast<int32_t>(static_cast<uint32_t>(nTextId)));
    return key;
}

// Compares as the platform's numeric comparison does: runs of digits by value.
int CompareNumerically(const std::string& a, const std::string& b)
{
    // "a10" comes after "a9", because the digit runs 10 and 9 are compared as numbers, and "007"
    // equals "7". Text outside digit runs is compared byte by byte.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isdigit(static_cast<unsigned char>(a[i])) && isdigit(static_cast<unsigned char>(b[j]))) {
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            size_t ei = i, ej = j;
            while (ei < a.size() && isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            // With leading zeros gone, the longer run is the larger number. Nothing is converted
            // to an integer, so a run of any length cannot overflow.
            if (ei - i != ej - j)
                return ei - i < ej - j ? -1 : 1;
            // Runs of equal length sort the same way as text and as numbers.
            int c = a.compare(i, ei - i, b, j, ej - j);
            if (c)
                return c;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // One text is used up here; the one with something left sorts last.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// ---- Folders --------------------------------------------------------------

// The user's private temporary folder, created 0700 and checked to be ours.
bool TempFolder(std::string& out)
{
    out.clear();
    const std::string cache = qv_fs::XdgDir("XDG_CACHE_HOME", ".cache");
    if (cache.empty()) {
        g_nLastStatus = ENOENT;
        return false;
    }
    const std::string folder = cache + "/" + kAppFolderName + "/temp";
    // lstat looks at the entry itself, so a link named "temp" is not taken for the folder and is
    // turned down by the checks below.
    struct stat st;
    // The folder is there at every call but the first: then its check is all it needs.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::error_code ec;
        if (!qv_fs::MakeFolders(folder, 0700, ec)) {
            // A failure without an error code still has to leave a non-zero status, since zero
            // means success.
            g_nLastStatus = ec.value() ? ec.value() : EIO;
            return false;
        }
        if (lstat(folder.c_str(), &st) != 0) {
            g_nLastStatus = EACCES;
            return false;
        }
    }
    // Runs for a folder just made as well as for one found: it must be a real folder and belong to
    // the current user.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        g_nLastStatus = EACCES;
        return false;
    }
    // Takes away any access for group and others: mode 0755 gives 0755 & 077 = 055, which is not
    // zero, so the folder is set to 0700.
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        g_nLastStatus = errno;
        return false;
    }
    g_nLastStatus = 0;
    out = folder;
    return true;
}

// Reads XDG_<NAME>_DIR from user-dirs.dirs; "" when it is not set there.
std::string UserDirFromConfig(const char* pName)
{
    const std::string file = qv_fs::XdgDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string prefix = std::string("XDG_") + pName + "_DIR=";
    std::string line;
    // A missing file simply ends the loop at once and gives "". Lines that do not match or cannot
    // be used are skipped, and the first usable one wins.
    while (std::getline(in, line)) {
        size_t nStart = line.find_first_not_of(" \t");
        if (nStart == std::string::npos || line.compare(nStart, prefix.size(), prefix) != 0)
            continue;
        std::string value = line.substr(nStart + prefix.size());
        if (value.size() < 2 || value.front() != '"')
            continue;
        size_t nClose = value.find('"', 1);
        if (nClose == std::string::npos)
            continue;
        value = value.substr(1, nClose - 1);
        // With the home folder /home/u, "$HOME/Desk" becomes /home/u/Desk. Any other value must be
        // an absolute path, or the search goes on with the next line.
        if (value.compare(0, 5, "$HOME") == 0)
            value = qv_fs::HomeDir() + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        return value;
    }
    return std::string();
}

// The user's own setting wins over the default name below the home folder. Either one is created
// when missing, so asking for the path can make a folder on disk.
bool UserFolder(const char* pXdgName, const char* pDefault, std::string& out)
{
    out = UserDirFromConfig(pXdgName);
    if (out.empty()) {
        const std::string home = qv_fs::HomeDir();
        if (home.empty()) {
            g_nLastStatus = ENOENT;
            return false;
        }
        out = home + "/" + pDefault;
    }
    std::error_code ec;
    if (!qv_fs::MakeFolders(out, 0755, ec)) {
        g_nLastStatus = ec.value() ? ec.value() : EIO;
        out.clear();
        return false;
    }
    g_nLastStatus = 0;
    return true;
}

bool AppSupportFolder(int nDomain, std::string& out)
{
    // Codes are compared, not indexes, so an index unknown to QV_GetDomainCode gets its default
    // code and is treated as the user's domain.
    if (QV_GetDomainCode(nDomain) == QV_GetDomainCode(kQV_DomainUser)) {
        const std::string data = qv_fs::XdgDir("XDG_DATA_HOME", ".local/share");
        out = data.empty() ? std::string() : data + "/" + kAppFolderName;
    } else {
        // Shared domains: the first system data folder.
        const char* pDirs = getenv("XDG_DATA_DIRS");
        // XDG_DATA_DIRS is a colon-separated list and only its first entry is used:
        // "/opt/share:/usr/share" gives /opt/share/Mivora. A value that does not start with a
        // slash is ignored in favour of /usr/local/share.
        std::string first = pDirs && pDirs[0] == '/' ? std::string(pDirs) : std::string("/usr/local/share");
        first = first.substr(0, first.find(':'));
        out = first + "/" + kAppFolderName;
    }
    std::error_code ec;
    if (out.empty() || !qv_fs::MakeFolders(out, 0755, ec)) {
        g_nLastStatus = ec.value() ? ec.value() : ENOENT;
        out.clear();
        return false;
    }
    g_nLastStatus = 0;
    return true;
}

// Picks the helper for a folder type. Each path through here sets the thread's status, to 0 on
// success, so an older failure never shows through.
bool SpecialFolder(uint32_t nType, int nDomain, std::string& out)
{
    switch (nType) {
    case kQV_FolderTemporary:
        return TempFolder(out);
    case kQV_FolderDesktop:
        return UserFolder("DESKTOP", "Desktop", out);
    case kQV_FolderDocuments:
        return UserFolder("DOCUMENTS", "Documents", out);
    case kQV_FolderAppSupport:
        return AppSupportFolder(nDomain, out);
    default:
        out.clear();
        g_nLastStatus = EINVAL;
        return false;
    }
}

// Folder + "/" + name; on failure only the name (and false).
bool SetFolderFile(CQV_Path* pPath, bool bFound, const std::string& folder, const char* pName)
{
    if (!pPath)
        return false;
    if (!bFound) {
        pPath->SetPath(pName ? pName : "");
        return false;
    }
    pPath->SetPathInFolderString(folder, pName);
    return true;
}

bool SetFolder(CQV_Path* pPath, bool bFound, const std::string& folder)
{
    // A folder that was not found leaves an empty path, so the caller does not keep working with a
    // previous one.
    if (!pPath)
        return false;
    pPath->SetPath(bFound ? folder : std::string());
    return bFound;
}

// ---- The resource folder --------------------------------------------------

std::string ResourceFolder()
{
    // Tries the installed layout next to the running program, then the MIVORA_RESOURCES variable,
    // then the source tree. The result is not cached; each call looks again. The installed folder
    // must contain "strings" to be accepted, while the other two need only be folders.
    char exe[PATH_MAX];
    // readlink does not terminate its result, so one byte is held back for the zero added below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        // <prefix>/bin/mivora -> <prefix>/share/mivora
        std::string prefix = qv_fs::DeleteLastComponent(qv_fs::DeleteLastComponent(exe));
        // A program in /bin has the prefix "/", which is dropped so that the result is
        // /share/mivora and not //share/mivora.
        std::string installed = (prefix == "/" ? std::string() : prefix) + "/share/mivora";
        if (IsFolder(installed + "/strings"))
            return installed;
    }
    const char* pEnv = getenv("MIVORA_RESOURCES");
    if (pEnv && IsFolder(pEnv))
        return pEnv;
    const std::string source = std::string(MIVORA_SOURCE_DIR) + "/resources";
    if (MIVORA_SOURCE_DIR[0] && IsFolder(source))
        return source;
    return std::string();
}

// A resource name must stay inside the resource folder.
bool IsSafeRelativeName(const char* pName)
{
    if (!pName || !*pName || pName[0] == '/')
        return false;
    const std::string name = pName;
    size_t nStart = 0;
    // Checks the name one component at a time. "a/../b" is refused at its second component, while
    // "a..b" passes because the dots are only part of a name.
    while (nStart <= name.size()) {
        size_t nEnd = name.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = name.size();
        if (nEnd - nStart == 2 && name.compare(nStart, 2, "..") == 0)
            return false;
        nStart = nEnd + 1;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

QV_RESOURCE_LOCATION::~QV_RESOURCE_LOCATION()
{
    // The location owns its path object.
    delete m_pFolder;
}

QV_RESOURCE_DATA::~QV_RESOURCE_DATA()
{
    // The bytes must come from new unsigned char[], as QV_LoadResource allocates them.
    delete[] m_pData;
}

// ---------------------------------------------------------------------------
// Special folders

namespace {

// One plain name inside the temporary folder: no separator, never "." or "..",
// so that no name reaches (or deletes) anything outside it.
bool IsSafeTempName(const char* pName)
{
    if (!pName || !*pName || std::strcmp(pName, ".") == 0 || std::strcmp(pName, "..") == 0)
        return false;
    return std::strchr(pName, '/') == nullptr;
}

} // namespace

// With the sub-folder name "run1", "a.png" gives <temp>/run1/a.png. The sub-folder is not made
// here; QV_CreateAppTempFolder does that. A refused name clears the path.
bool QV_GetTempFilePath(CQV_Path* pPath, const char* pName, bool bInAppTempFolder)
{
    if (!IsSafeTempName(pName)) {
        if (pPath)
            pPath->SetPath("");
        return false;
    }
    std::string folder;
    bool bFound = TempFolder(folder);
    std::string name = pName;
    if (bInAppTempFolder && !g_AppTempName.empty())
        name = g_AppTempName + "/" + name;
    return SetFolderFile(pPath, bFound, folder, name.c_str());
}

bool QV_GetTempFolderPath(CQV_Path* pPath)
{
    std::string folder;
    bool bFound = TempFolder(folder);
    return SetFolder(pPath, bFound, folder);
}

// Sets the sub-folder name used by later calls and makes the folder. The name is stored before the
// folder is made because QV_GetAppTempFolderPath builds its path from it.
bool QV_CreateAppTempFolder(const char* pName)
{
    // "" keeps files in the temporary folder itself.
    const bool bNone = !pName || !*pName;
    // A refused name also drops the earlier one, so later calls work in the temporary folder
    // itself.
    if (!bNone && !IsSafeTempName(pName)) {
        g_AppTempName.clear();
        return false;
    }
    g_AppTempName = bNone ? "" : pName;
    CQV_Path path;
    if (!QV_GetAppTempFolderPath(&path))
        return false;
    if (path.FileExists())
        return true;
    return mkdir(path.GetPathText(), 0700) == 0;
}

bool QV_GetAppTempFolderPath(CQV_Path* pPath)
{
    std::string folder;
    bool bFound = TempFolder(folder);
    return SetFolderFile(pPath, bFound, folder, g_AppTempName.c_str());
}

bool QV_DeleteAppTempFolder()
{
    // Without a sub-folder name this would be the whole temporary folder.
    if (g_AppTempName.empty())
        return true;
    CQV_Path path;
    // With nothing to delete the job counts as done. A shortcut in the folder's place is left
    // alone.
    if (!QV_GetAppTempFolderPath(&path) || !path.IsDirectory() || path.IsShortcut())
        return true;
    return path.DeleteFolder(true);
}

bool QV_GetDesktopFilePath(CQV_Path* pPath, const char* pName)
{
    return QV_GetSpecialFolderFilePath(pPath, pName, kQV_FolderDesktop, kQV_DomainUser);
}

bool QV_GetDesktopFolderPath(CQV_Path* pPath)
{
    return QV_GetSpecialFolderPath(pPath, kQV_FolderDesktop, kQV_DomainUser);
}

bool QV_GetDocumentsFilePath(CQV_Path* pPath, const char* pName)
{
    return QV_GetSpecialFolderFilePath(pPath, pName, kQV_FolderDocuments, kQV_DomainUser);
}

bool QV_GetDocumentsFolderPath(CQV_Path* pPath)
{
    return QV_GetSpecialFolderPath(pPath, kQV_FolderDocuments, kQV_DomainUser);
}

bool QV_GetAppSupportFilePath(CQV_Path* pPath, const char* pName, int nDomain)
{
    return QV_GetSpecialFolderFilePath(pPath, pName, kQV_FolderAppSupport, nDomain);
}

bool QV_GetAppSupportFolderPath(CQV_Path* pPath, int nDomain)
{
    return QV_GetSpecialFolderPath(pPath, kQV_FolderAppSupport, nDomain);
}

// Gives the folder that holds the program's own one: /home/u/.local/share for
// /home/u/.local/share/Mivora. The program's folder is created on the way.
bool QV_GetAppSupportFolder(CQV_Path* pPath, int nDomain)
{
    std::string folder;
    if (AppSupportFolder(nDomain, folder)) {
        // The program's own folder was made below it; the shared folder is its parent.
        folder = folder.substr(0, folder.find_last_of('/'));
    }
    return SetFolder(pPath, !folder.empty(), folder);
}

bool QV_GetSpecialFolderFilePath(CQV_Path* pPath, const char* pName, uint32_t nFolderType, int nDomain)
{
    std::string folder;
    bool bFound = SpecialFolder(nFolderType, nDomain, folder);
    return SetFolderFile(pPath, bFound, folder, pName);
}

bool QV_GetSpecialFolderPath(CQV_Path* pPath, uint32_t nFolderType, int nDomain)
{
    std::string folder;
    bool bFound = SpecialFolder(nFolderType, nDomain, folder);
    return SetFolder(pPath, bFound, folder);
}

int QV_GetDomainCode(int nDomainIndex)
{
    switch (nDomainIndex) {
    case kQV_DomainSystem: return -32766;
    case kQV_DomainLocal: return -32765;
    case kQV_DomainNetwork: return -32764;
    case kQV_DomainClassic: return -32762;
    default: return -32763;
    }
}

// Holds the result of the calling thread's latest folder look-up, 0 or an errno value. Read it on
// the same thread before the next look-up overwrites it.
int32_t QV_GetTempFolderStatus()
{
    return g_nLastStatus;
}

// ---------------------------------------------------------------------------
// The resource folder

bool QV_GetBundlePath(CQV_Path* pPath)
{
    const std::string folder = ResourceFolder();
    if (!pPath || folder.empty())
        return false;
    pPath->SetPath(folder);
    return true;
}

// Gives the parent of the resource folder, for example /usr/share for /usr/share/mivora.
bool QV_GetBundleFolderPath(CQV_Path* pPath)
{
    const std::string folder = ResourceFolder();
    if (!pPath || folder.empty())
        return false;
    pPath->SetPath(qv_fs::DeleteLastComponent(folder));
    return true;
}

// The name is placed beside the resource folder, not inside it, and is not checked for existence.
bool QV_GetApplicationFolderPath(CQV_Path* pPath, const char* pName)
{
    const std::string folder = ResourceFolder();
    if (!pPath || folder.empty())
        return false;
    pPath->SetPathInFolderString(qv_fs::DeleteLastComponent(folder), pName);
    return true;
}

namespace {

// The shipped resources do not change while the program runs. Walking the whole tree
// for each name was most of a window's start: every picture of the tool bar and side
// bar is looked up this way. The first file of a name in the walk's order is kept.
std::string FindBelowResourceFolder(const std::string& folder, const char* pName)
{
    static std::mutex mutex;
    static std::string indexed;
    static std::unordered_map<std::string, std::string> paths;
    std::lock_guard<std::mutex> lock(mutex);
    // The tree is walked on the first call and again only when the resource folder itself changes.
    // Files added to the same folder later are not seen.
    if (indexed != folder) {
        paths.clear();
        std::error_code ec;
        // The error_code forms report errors without throwing. An error ends the walk, and the
        // names gathered until then are used. Folders are indexed along with files.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            paths.emplace(it->path().filename().string(), it->path().string());
        indexed = folder;
    }
    auto it = paths.find(pName);
    return it == paths.end() ? std::string() : it->second;
}

} // namespace

bool QV_GetBundleResourceURLPath(CQV_Path* pPath, const char* pName)
{
    const std::string folder = ResourceFolder();
    // The index holds bare file names, so a name with a slash could never match and is refused.
    if (!pPath || folder.empty() || !pName || !*pName || strchr(pName, '/'))
        return false;
    std::string found;
    // A direct child of the resource folder wins over an entry of the same name deeper down,
    // whatever the order of the walk.
    if (qv_fs::Exists(folder + "/" + pName))
        found = folder + "/" + pName;
    else
        found = FindBelowResourceFolder(folder, pName);
    if (found.empty())
        return false;
    if (IsFolder(found))
        QV_AddTrailingSlash(found);
    pPath->SetPath(found);
    return true;
}

// Answers true even when no resource folder was found and the path was left as it was. Callers
// must look at the path, as QV_LoadResource does with a fresh one.
bool QV_GetBundleResourcePath(CQV_Path* pPath)
{
    const std::string folder = ResourceFolder();
    if (pPath && !folder.empty())
        pPath->SetPath(folder);
    return true;
}

// ---------------------------------------------------------------------------
// Language tables and resource locations

bool QV_LoadDefaultStringBundle()
{
    const std::string folder = ResourceFolder();
    // Loaded into a local table and swapped in at the end, so a failed load keeps the table
    // already in use.
    TextTable table;
    if (folder.empty() || !LoadTable(folder + "/strings/" + kDefaultLanguage + ".strings", table))
        return false;
    g_DefaultTable.swap(table);
    g_bDefaultLoaded = true;
    return true;
}

bool QV_UnloadDefaultStringBundle()
{
    g_DefaultTable.clear();
    g_bDefaultLoaded = false;
    return true;
}

// Accepts two forms. /r/de.lproj gives the code "de" and root /r, and falls back to /r/ui/de when
// it is not a folder itself. /r/ui/de gives the same code and root. For any other parent the
// tables come from the resource folder.
bool QV_LoadLanguageBundle(const CQV_Path& languageFolder)
{
    std::string folder = qv_fs::StripTrailingSlashes(languageFolder.GetPathString());
    std::string code = qv_fs::LastComponent(folder);
    const std::string kLproj = ".lproj";
    std::string root;
    if (code.size() > kLproj.size() && code.compare(code.size() - kLproj.size(), kLproj.size(), kLproj) == 0) {
        // "<lang>.lproj" next to the tables names <resources>/ui/<lang>.
        code.erase(code.size() - kLproj.size());
        root = qv_fs::DeleteLastComponent(folder);
        if (!IsFolder(folder))
            folder = root + "/ui/" + code;
    } else {
        const std::string parent = qv_fs::DeleteLastComponent(folder);
        root = qv_fs::LastComponent(parent) == "ui" ? qv_fs::DeleteLastComponent(parent) : ResourceFolder();
    }
    if (code.empty() || folder.empty() || !IsFolder(folder))
        return false;
    TextTable table;
    bool bMissing = false;
    // A language without a strings file is accepted and shows the default texts. One whose file
    // exists but cannot be read or parsed is refused.
    if (!LoadTable(root + "/strings/" + code + ".strings", table, &bMissing) && !bMissing)
        return false;
    // Comes after the last check, so a failed load keeps the current language, and before the new
    // values are set, since it would clear them. The folder was copied into a string above, so the
    // argument may even be the current location's own path.
    QV_UnloadLanguageBundle();
    g_pLanguageLocation = new QV_RESOURCE_LOCATION;
    g_pLanguageLocation->m_pFolder = new CQV_Path(folder);
    g_LanguageTable.swap(table);
    g_LanguageCode = code;
    g_bLanguageLoaded = true;
    return true;
}

// Pointers obtained earlier from QV_GetResourceLocation are no longer valid after this, so they
// must not be kept across a language change.
bool QV_UnloadLanguageBundle()
{
    delete g_pLanguageLocation;
    g_pLanguageLocation = nullptr;
    g_LanguageTable.clear();
    g_LanguageCode.clear();
    g_bLanguageLoaded = false;
    return true;
}

// The pointer refers to the stored code itself and holds only until the next load or unload of a
// language. Null means that no language is loaded.
const char* QV_GetLanguageBundle()
{
    return g_bLanguageLoaded ? g_LanguageCode.c_str() : nullptr;
}

QV_RESOURCE_LOCATION* QV_GetDefaultResourceLocation()
{
    return nullptr;
}

// Null while no language is loaded; QV_FindNibFile answers false for that.
QV_RESOURCE_LOCATION* QV_GetResourceLocation()
{
    return g_pLanguageLocation ? g_pLanguageLocation : QV_GetDefaultResourceLocation();
}

bool QV_FindNibFile(const QV_RESOURCE_LOCATION* pLocation, const char* pName, CQV_Path* pPath)
{
    if (!pLocation || !pLocation->m_pFolder || !pName || !pPath)
        return false;
    std::string file = pName;
    QV_ReplaceExtensionOfText(file, ".ui");
    const std::string folder = qv_fs::StripTrailingSlashes(pLocation->m_pFolder->GetPathString());
    // For the location <resources>/ui/de this looks in that folder first and then in
    // <resources>/ui/en. When neither has the file, the path is left on the English candidate.
    pPath->SetPathInFolderString(folder, file.c_str());
    if (pPath->FileExists())
        return true;
    // The English layout stands in for one that is not translated.
    pPath->SetPathInFolderString(qv_fs::DeleteLastComponent(folder) + "/" + kDefaultLanguage, file.c_str());
    return pPath->FileExists();
}

// Tries the language table, then the default one. A number missing from both gives the number
// itself as the text, so a gap is visible on screen and not reported as an error.
bool CQV_String::LoadString(unsigned long nTextId)
{
    const std::string key = KeyOf(nTextId);
    if (g_bLanguageLoaded) {
        auto it = g_LanguageTable.find(key);
        // A translation that is just its own number marks an untranslated entry and is passed
        // over.
        if (it != g_LanguageTable.end() && QV_AsciiStrCaseCmp(it->second.c_str(), key.c_str()) != 0)
            return SetString(it->second.c_str());
    }
    if (!g_bDefaultLoaded)
        return false;
    auto it = g_DefaultTable.find(key);
    return SetString(it != g_DefaultTable.end() ? it->second.c_str() : key.c_str());
}

// Uses the default table only, not the loaded language. Unlike CQV_String::LoadString it reports a
// missing text: an entry whose text equals its own number, even with leading zeros, counts as
// missing too.
bool CQV_CFString::LoadLocalized(unsigned long nTextId)
{
    const std::string key = KeyOf(nTextId);
    auto it = g_DefaultTable.find(key);
    if (!g_bDefaultLoaded || it == g_DefaultTable.end() || CompareNumerically(it->second, key) == 0) {
        Release();
        return false;
    }
    return SetString(it->second.c_str());
}

bool QV_LoadStringToBuffer(unsigned long nTextId, char* pBuffer, size_t nSize)
{
    const std::string key = KeyOf(nTextId);
    std::string text = key;
    if (g_bDefaultLoaded) {
        auto it = g_DefaultTable.find(key);
        if (it != g_DefaultTable.end())
            text = it->second;
    }
    // The text is copied whole or not at all: "Open" needs 5 bytes with its terminator, and with 4
    // the buffer stays untouched.
    if (!pBuffer || text.size() + 1 > nSize)
        return false;
    memcpy(pBuffer, text.c_str(), text.size() + 1);
    return true;
}

long QV_LoadMainResourceFile()
{
    return 0;
}

// On success the caller owns the handle, gives it back through QV_ReleaseResource, and gets its
// size. On failure the handle is null and the answer 0.
long QV_GetResource(const char* pType, long nId, void** pHandle)
{
    if (pHandle)
        *pHandle = nullptr;
    // A type is four plain characters; anything else could name another file.
    if (!pHandle || !pType || std::strlen(pType) != 4 || nId < 0)
        return 0;
    for (const char* p = pType; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)))
            return 0;
    char name[64];
    // Type "PICT" with id 128 reads rsrc/PICT/128.png below the resource folder.
    std::snprintf(name, sizeof name, "rsrc/%s/%ld.png", pType, nId);
    auto* pData = new QV_RESOURCE_DATA;
    // An empty file is treated as missing, so 0 can only mean failure.
    if (!QV_LoadResource(nullptr, pType, name, pData) || pData->m_nSize == 0) {
        delete pData;
        return 0;
    }
    *pHandle = pData;
    return static_cast<long>(pData->m_nSize);
}

// The handle must come from QV_GetResource, because it is deleted as a QV_RESOURCE_DATA, whose
// destructor also frees the bytes. Null is allowed.
bool QV_ReleaseResource(void* pHandle)
{
    delete static_cast<QV_RESOURCE_DATA*>(pHandle);
    return true;
}

// ---------------------------------------------------------------------------
// Resource files

bool QV_LoadResource(QV_RESOURCE_LOCATION*, const char*, const char* pName, QV_RESOURCE_DATA* pData)
{
    // The location and type arguments are not used; the name alone, relative to the resource
    // folder, decides what is read.
    if (!pData || !IsSafeRelativeName(pName))
        return false;
    CQV_Path folder;
    QV_GetBundleResourcePath(&folder);
    if (folder.GetPathString().empty())
        return false;
    size_t nSize = 0;
    CQV_Path file;
    file.SetPathInFolder(folder, pName);
    char* pBytes = QV_ReadWholeFile(file, &nSize);
    if (!pBytes)
        return false;
    // Copied because the record frees its bytes as an unsigned char array, and delete[] must match
    // the type that was allocated.
    unsigned char* pCopy = new unsigned char[nSize ? nSize : 1];
    memcpy(pCopy, pBytes, nSize);
    delete[] pBytes;
    QV_SetResourceData(pData, pCopy, nSize);
    return true;
}

unsigned char* QV_GetResourceData(QV_RESOURCE_DATA* pData)
{
    return pData ? pData->m_pData : nullptr;
}

// Takes over the bytes and frees the ones held before. Passing the pointer already held only
// changes the size.
void QV_SetResourceData(QV_RESOURCE_DATA* pData, unsigned char* pBytes, size_t nSize)
{
    if (!pData)
        return;
    if (pData->m_pData != pBytes)
        delete[] pData->m_pData;
    pData->m_pData = pBytes;
    pData->m_nSize = nSize;
}

// The bytes sit in ordinary heap memory that does not move, so locking and unlocking have nothing
// to do.
bool QV_LockResource(QV_RESOURCE_DATA*)
{
    return true;
}

bool QV_UnlockResource(QV_RESOURCE_DATA*)
{
    return true;
}

// Frees the bytes but not the record. With the pointer set to null, a second call or the
// destructor does nothing more.
bool QV_FreeResource(QV_RESOURCE_DATA* pData)
{
    if (pData) {
        delete[] pData->m_pData;
        pData->m_pData = nullptr;
        pData->m_nSize = 0;
    }
    return true;
}

QV_RESOURCE_FILE::~QV_RESOURCE_FILE()
{
    delete m_pPath;
}

bool QV_LoadResourceFile(QV_RESOURCE_FILE*, const char* pType, const char* pName, QV_RESOURCE_DATA* pData)
{
    return QV_LoadResource(nullptr, pType, pName, pData);
}

// Empties the location without deleting it; QV_FindNibFile then answers false for it.
bool QV_CloseResourceLocation(QV_RESOURCE_LOCATION* pLocation)
{
    if (pLocation) {
        delete pLocation->m_pFolder;
        pLocation->m_pFolder = nullptr;
    }
    return true;
}
