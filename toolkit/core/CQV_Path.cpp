#include "toolkit/core/CQV_Path.h"

#include "toolkit/core/CQVNS_Path.h"
#include "toolkit/core/CQV_GoogleDriveFileData.h"
#include "toolkit/core/QV_FileSystem_p.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string WithoutOneTrailingSlash(const std::string& text)
{
    if (!text.empty() && text.back() == '/')
        return text.substr(0, text.size() - 1);
    return text;
}

// Folder components of a POSIX text, empty components skipped.
std::vector<std::string> SplitComponents(const std::string& text)
{
    std::vector<std::string> parts;
    size_t nStart = 0;
    while (nStart <= text.size()) {
        size_t nEnd = text.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        if (nEnd > nStart)
            parts.push_back(text.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return parts;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and assignment

CQV_Path::CQV_Path(const char* pPath) : m_pImpl(new CQVNS_Path_Impl)
{
    SetPath(pPath);
}

CQV_Path::CQV_Path(const std::string& path) : m_pImpl(new CQVNS_Path_Impl)
{
    SetPath(path);
}

CQV_Path::CQV_Path(const CQV_Path& other) : m_pImpl(new CQVNS_Path_Impl)
{
    *this = other;
}

CQV_Path::CQV_Path(QV_StringRef path) : m_pImpl(new CQVNS_Path_Impl)
{
    SetFromCFString(path);
}

CQV_Path::~CQV_Path()
{
    delete m_pImpl;
    delete m_pLocalPath;
    delete m_pCloudText;
    delete m_pCloudName;
    delete m_pDriveData;
}

CQV_Path& CQV_Path::operator=(const CQV_Path& other)
{
    if (this == &other)
        return *this;
    SetPath(other.m_strPath);
    m_nStorageKind = other.m_nStorageKind;
    if (other.m_pLocalPath) {
        if (!m_pLocalPath)
            m_pLocalPath = new CQV_Path;
        *m_pLocalPath = *other.m_pLocalPath;
    }
    if (other.m_pCloudText) {
        if (!m_pCloudText)
            m_pCloudText = new CQV_String;
        *m_pCloudText = *other.m_pCloudText;
    }
    if (other.m_pCloudName) {
        if (!m_pCloudName)
            m_pCloudName = new CQV_String;
        *m_pCloudName = *other.m_pCloudName;
    }
    if (other.m_pDriveData) {
        if (!m_pDriveData)
            m_pDriveData = new CQV_GoogleDriveFileData;
        m_pDriveData->Assign(*other.m_pDriveData);
    }
    return *this;
}

CQVNS_Path* CQV_Path::GetObject() const
{
    return &m_pImpl->m_Object;
}

// ---------------------------------------------------------------------------
// Setting the path

void CQV_Path::SetPath(const char* pPath)
{
    // A null text empties both the text and the object, so they never disagree.
    m_strPath = pPath ? pPath : "";
    m_pImpl->m_Object.SetPathWithCString(m_strPath.c_str());
}

void CQV_Path::SetPath(const std::string& path)
{
    SetPath(path.c_str());
}

void CQV_Path::SetFromURL(const std::string& url)
{
    CQVNS_Path object;
    object.SetPathWithNSURL(url);
    std::string text = object.GetFullPathString();
    if (!text.empty() && (url.back() == '/' || object.FolderExists()))
        QV_AddTrailingSlash(text);
    SetPath(text);
}

void CQV_Path::SetFromCFString(QV_StringRef path)
{
    CQV_CFString holder(path);
    SetPath(holder.GetStdString());
}

void CQV_Path::SyncFromObject()
{
    m_strPath = m_pImpl->m_Object.GetFullPathString();
}

void CQV_Path::SetPathInFolder(const CQV_Path& folder, const char* pName)
{
    SetPathInFolderString(folder.m_strPath, pName);
}

void CQV_Path::SetPathInFolderString(const std::string& folder, const char* pName)
{
    // Built in one buffer (the folder without its trailing separators, one slash, the
    // name), as QV_AddTrailingSlash and a concatenation would give: every path in a
    // folder comes here, and each copy on the way was an allocation of its own.
    if (folder.find('\0') != std::string::npos) {
        // As SetPath takes the joined text, it ends at the folder's first null.
        SetPath(folder.c_str());
        return;
    }
    size_t end = folder.size();
    while (end > 0 && IsSeparator(folder[end - 1]))
        --end;
    const size_t nameLength = pName ? std::strlen(pName) : 0;
    std::string text;
    text.reserve(end + 1 + nameLength);
    if (!folder.empty()) {
        text.append(folder, 0, end);
        text += '/';
    }
    text.append(pName ? pName : "", nameLength);
    m_strPath = std::move(text);
    m_pImpl->m_Object.SetPathWithCString(m_strPath.c_str());
}

void CQV_Path::SetSiblingPath(const char* pName)
{
    const std::string name = pName ? pName : "";
    if (m_strPath.empty()) {
        SetPath(name);
        return;
    }
    std::string folder = m_strPath.back() == '/' ? m_strPath : qv_fs::DeleteLastComponent(m_strPath);
    if (folder.empty()) {
        SetPath(name);
        return;
    }
    QV_AddTrailingSlash(folder);
    SetPath(folder + name);
}

void CQV_Path::ReplaceExtension(const char* pExtensionWithDot)
{
    std::string text = m_strPath;
    QV_ReplaceExtensionOfText(text, pExtensionWithDot);
    SetPath(text);
}

void CQV_Path::AddTrailingSlash()
{
    std::string text = m_strPath;
    if (QV_AddTrailingSlash(text) && text != m_strPath)
        SetPath(text);
}

void CQV_Path::RemoveTrailingSeparator()
{
    std::string text = m_strPath;
    if (QV_RemoveTrailingSeparator(text))
        SetPath(text);
}

bool CQV_Path::MakeUniqueCopyName(const CQV_Path& source)
{
    *this = source;
    const std::string stem = GetFilenameString(true) + "__";
    const std::string ext = GetExtension(true);
    SetSiblingPath((stem + ext).c_str());
    if (!FileExists())
        return true;
    for (int n = 0; n <= 999; ++n) {
        SetSiblingPath((stem + std::to_string(n) + ext).c_str());
        if (!FileExists())
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Queries

std::string CQV_Path::GetPathString(int nStyle) const
{
    if (nStyle == kQV_PathStylePOSIX)
        return m_strPath;
    std::string text = m_strPath;
    while (!text.empty() && text[0] == '/')
        text.erase(0, 1);
    return QV_ToHfsSeparators(text);
}

bool CQV_Path::GetPath(CQV_String* pOut) const
{
    if (!pOut)
        return false;
    pOut->SetString(m_strPath.c_str());
    return true;
}

std::string CQV_Path::GetDirectoryString(bool bTrailingSlash) const
{
    return QV_GetParentPathText(m_strPath, bTrailingSlash);
}

bool CQV_Path::GetDirectory(CQV_String* pOut) const
{
    if (!pOut)
        return false;
    std::string dir = GetDirectoryString(false);
    pOut->SetString(dir.c_str());
    return true;
}

std::string CQV_Path::GetFilenameString(bool bWithoutExtension) const
{
    std::string name = qv_fs::LastComponent(m_strPath);
    if (name == "/")
        return std::string();
    if (bWithoutExtension) {
        size_t nDot = qv_fs::ExtensionDot(name);
        if (nDot != std::string::npos)
            name.erase(nDot);
    }
    return name;
}

bool CQV_Path::GetFilename(CQV_String* pOut, bool bWithoutExtension) const
{
    if (!pOut)
        return false;
    pOut->SetString(GetFilenameString(bWithoutExtension).c_str());
    return true;
}

std::string CQV_Path::GetExtension(bool bWithDot) const
{
    return QV_GetExtensionOfText(m_strPath, bWithDot);
}

bool CQV_Path::GetExtension(CQV_String* pOut) const
{
    std::string ext = GetExtension(false);
    if (pOut)
        pOut->SetString(ext.c_str());
    return !ext.empty();
}

int CQV_Path::GetPathStyle() const
{
    return QV_GetPathStyle(m_strPath);
}

bool CQV_Path::GetParentFolder(CQV_Path* pParent) const
{
    if (!pParent)
        return false;
    pParent->SetPath(GetDirectoryString(false));
    return pParent->FolderExists();
}

bool CQV_Path::FileExists() const { return m_pImpl->m_Object.FileExists(); }
bool CQV_Path::FolderExists() const { return m_pImpl->m_Object.FolderExists(); }
bool CQV_Path::IsDirectory() const { return m_pImpl->m_Object.IsDirectory(); }
bool CQV_Path::IsRelative() const { return m_pImpl->m_Object.IsRelative(); }
bool CQV_Path::IsShortcut() const { return m_pImpl->m_Object.IsShortcut(); }

bool CQV_Path::ComparePaths(const CQV_Path& other) const
{
    return QV_AsciiStrCaseCmp(WithoutOneTrailingSlash(m_strPath).c_str(),
                              WithoutOneTrailingSlash(other.m_strPath).c_str()) == 0;
}

bool CQV_Path::CompareNoCase(const CQV_Path& other) const
{
    return !ComparePaths(other);
}

bool CQV_Path::IsCloudItem() const
{
    return m_nStorageKind == 1 || m_nStorageKind == 2;
}

// ---------------------------------------------------------------------------
// File operations

bool CQV_Path::CreateFolder()
{
    if (FileExists())
        return true;
    return m_pImpl->m_Object.CreateFolder();
}

bool CQV_Path::CanCreateFile(bool bOverwrite)
{
    if (FileExists()) {
        if (FolderExists() || !bOverwrite)
            return false;
        if (!DeleteFile())
            return false;
    }
    return m_pImpl->m_Object.CreateFile(false);
}

bool CQV_Path::PrepareOverwrite(bool bOverwrite)
{
    if (!FileExists())
        return true;
    return bOverwrite && DeleteFile();
}

bool CQV_Path::DeleteFile()
{
    if (!FileExists())
        return true;
    return m_pImpl->m_Object.DeleteFile(false);
}

bool CQV_Path::DeleteFolder(bool bForce)
{
    return m_pImpl->m_Object.DeleteFolder(bForce);
}

bool CQV_Path::DeleteFolderContents(bool bRecursive)
{
    if (!IsDirectory())
        return false;
    CQV_PathList children;
    GetChildPaths(&children);
    for (long i = 0; i < children.GetCount(); ++i) {
        CQV_Path* pChild = children.GetAt(i);
        // A link to a folder is removed as a link: its target is not ours to empty.
        if (pChild->IsShortcut() || !pChild->IsDirectory()) {
            pChild->DeleteFile();
        } else if (bRecursive) {
            pChild->DeleteFolderContents(true);
            pChild->DeleteFolder(false);
        }
    }
    return true;
}

bool CQV_Path::MoveFileTo(const CQV_Path& target, bool bOverwrite)
{
    const bool bIntoFolder = target.FolderExists();
    const std::string name = GetFilenameString(false);
    if (!m_pImpl->m_Object.MoveFileTo(target.GetObject(), bOverwrite))
        return false;
    if (bIntoFolder)
        SetPathInFolderString(target.m_strPath, name.c_str());
    else
        SetPath(target.m_strPath);
    return true;
}

bool CQV_Path::MoveFileToTrash()
{
    return m_pImpl->m_Object.MoveFileToTrash();
}

bool CQV_Path::RenameFile(const char* pNewName)
{
    if (!pNewName || !m_pImpl->m_Object.RenameFile(pNewName))
        return false;
    SyncFromObject();
    return true;
}

bool CQV_Path::CopyFileTo(const CQV_Path& destination, const char* pNewName, bool bOverwrite, CQV_Path* pNewPath)
{
    if (!m_pImpl->m_Object.CopyFileTo(destination.GetObject(), pNewName, bOverwrite,
                                      pNewPath ? pNewPath->GetObject() : nullptr))
        return false;
    if (pNewPath)
        pNewPath->SyncFromObject();
    return true;
}

bool CQV_Path::GetChildPaths(CQV_PathList* pList) const
{
    if (!pList || !FolderExists())
        return false;
    if (IsShortcut()) {
        CQV_Path target;
        if (!ResolveShortcut(&target))
            return false;
        return target.GetChildPaths(pList);
    }
    for (const std::string& child : m_pImpl->m_Object.GetChildPaths())
        pList->AddPath(CQV_Path(child));
    return true;
}

bool CQV_Path::CreateShortcut(const CQV_Path& shortcutAt) const
{
    CQVNS_Path at;
    at.SetPathWithCString(shortcutAt.m_strPath.c_str());
    return m_pImpl->m_Object.CreateShortcut(&at);
}

bool CQV_Path::ResolveShortcut(CQV_Path* pTarget) const
{
    if (!pTarget)
        return false;
    CQVNS_Path resolved;
    if (!m_pImpl->m_Object.ResolveShortcut(&resolved))
        return false;
    pTarget->SetPath(resolved.GetFullPathString());
    return true;
}

bool CQV_Path::OpenDocument() const
{
    return true;
}

// ---------------------------------------------------------------------------
// Relative paths

std::string CQV_Path::GetRelativePath(const CQV_Path& base, const CQV_Path& target)
{
    const std::string& A = base.m_strPath;
    const std::string& B = target.m_strPath;
    if (B.empty())
        return std::string();
    const size_t a = A.rfind('/');
    const size_t b = B.rfind('/');
    if (a == std::string::npos || b == std::string::npos) {
        // Texts without folders: both taken whole.
        std::string prefix = ".";
        size_t nUps = static_cast<size_t>(std::count(A.begin(), A.end(), '/'));
        if (nUps) {
            prefix.clear();
            for (size_t i = 0; i < nUps; ++i)
                prefix += "../";
        }
        if (B[0] != '/' && prefix.back() != '/')
            prefix += '/';
        return prefix + B;
    }
    // Compare whole folder names, so that /a/bc and /a/b are told apart.
    const std::vector<std::string> baseDirs = SplitComponents(A.substr(0, a));
    const std::vector<std::string> targetDirs = SplitComponents(B.substr(0, b));
    const std::string tail = B.substr(b + 1);
    size_t nCommon = 0;
    while (nCommon < baseDirs.size() && nCommon < targetDirs.size() && baseDirs[nCommon] == targetDirs[nCommon])
        ++nCommon;
    std::string rest;
    for (size_t i = nCommon; i < targetDirs.size(); ++i)
        rest += targetDirs[i] + "/";
    rest += tail;
    std::string prefix;
    for (size_t i = nCommon; i < baseDirs.size(); ++i)
        prefix += "../";
    if (prefix.empty()) {
        if (rest.empty())
            return ".";
        prefix = "./";
    }
    return prefix + rest;
}

std::string CQV_Path::ResolveRelativePath(const CQV_Path& relative, const CQV_Path& base)
{
    if (!relative.IsRelative())
        return relative.m_strPath;
    std::string work = base.FolderExists() ? base.m_strPath : base.GetDirectoryString(false);
    if (!work.empty() && IsSeparator(work.back()))
        work.pop_back();
    const std::string& R = relative.m_strPath;
    size_t nStart = 0;
    while (nStart < R.size()) {
        size_t nEnd = nStart;
        while (nEnd < R.size() && !IsSeparator(R[nEnd]))
            ++nEnd;
        const std::string part = R.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (part.empty())
            continue;
        if (part == "..") {
            size_t nSep = work.find_last_of("/\\");
            work.erase(nSep == std::string::npos ? 0 : nSep);
            continue;
        }
        if (work.empty() || work.back() != '/')
            work += '/';
        if (part != ".")
            work += part;
    }
    if (work.empty())
        return "/";
    CQVNS_Path object;
    object.SetPathWithNSString(work);
    if (object.FolderExists() && work.back() != '/')
        work += '/';
    return work;
}

// ---------------------------------------------------------------------------
// Cloud members

void CQV_Path::SetStorageKind(int nKind, const char* pLocalPath)
{
    m_nStorageKind = nKind;
    if (nKind == 2) {
        if (!m_pDriveData)
            m_pDriveData = new CQV_GoogleDriveFileData;
    } else if (nKind == 0 || nKind == 1) {
        delete m_pDriveData;
        m_pDriveData = nullptr;
    }
    if (nKind == 0) {
        delete m_pLocalPath;
        m_pLocalPath = nullptr;
        return;
    }
    if (nKind == 1 || nKind == 2) {
        if (pLocalPath) {
            if (!m_pLocalPath)
                m_pLocalPath = new CQV_Path(pLocalPath);
        } else {
            delete m_pLocalPath;
            m_pLocalPath = nullptr;
        }
    }
}

void CQV_Path::SetStorageKind(int nKind, QV_StringRef localPath)
{
    CQV_CFString holder(localPath);
    const std::string text = holder.GetUtf8String();
    SetStorageKind(nKind, localPath ? text.c_str() : nullptr);
    if (localPath && m_pLocalPath)
        m_pLocalPath->SetPath(text);
}

void CQV_Path::SetCloudText(const char* pText)
{
    if (pText && *pText) {
        if (!m_pCloudText)
            m_pCloudText = new CQV_String;
        m_pCloudText->SetString(pText);
    } else {
        delete m_pCloudText;
        m_pCloudText = nullptr;
    }
}

void CQV_Path::SetCloudText(QV_StringRef text)
{
    CQV_CFString holder(text);
    const std::string utf8 = holder.GetUtf8String();
    SetCloudText(text ? utf8.c_str() : nullptr);
}

void CQV_Path::SetCloudName(const char* pName)
{
    if (!m_pCloudName)
        m_pCloudName = new CQV_String;
    m_pCloudName->SetStringOrEmpty(pName);
    if (m_pDriveData)
        m_pDriveData->SetName(*m_pCloudName);
}

void CQV_Path::SetCloudName(QV_StringRef name)
{
    CQV_CFString holder(name);
    SetCloudName(holder.GetUtf8String().c_str());
}

const CQV_String* CQV_Path::GetCloudName() const
{
    return m_pDriveData ? m_pDriveData->m_pName : m_pCloudName;
}

CQV_GoogleDriveFileData* CQV_Path::GetDriveData(bool bCreate)
{
    if (!m_pDriveData && (bCreate || m_nStorageKind == 2))
        m_pDriveData = new CQV_GoogleDriveFileData;
    return m_pDriveData;
}

// ---------------------------------------------------------------------------
// CQV_PathList

CQV_PathList::~CQV_PathList()
{
    Clear();
}

void CQV_PathList::AddPath(const CQV_Path& path)
{
    m_vPaths.push_back(new CQV_Path(path.GetPathString()));
}

bool CQV_PathList::AddUniquePath(const CQV_Path& path)
{
    for (const CQV_Path* pListed : m_vPaths)
        if (pListed->ComparePaths(path))
            return false;
    m_vPaths.push_back(new CQV_Path(path));
    return true;
}

CQV_Path* CQV_PathList::GetAt(long nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_vPaths[static_cast<size_t>(nIndex)];
}

bool CQV_PathList::RemovePath(CQV_Path* pPath)
{
    auto it = std::find(m_vPaths.begin(), m_vPaths.end(), pPath);
    if (it == m_vPaths.end())
        return false;
    delete *it;
    m_vPaths.erase(it);
    return true;
}

bool CQV_PathList::RemoveAt(long nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    delete m_vPaths[static_cast<size_t>(nIndex)];
    m_vPaths.erase(m_vPaths.begin() + nIndex);
    return true;
}

void CQV_PathList::Clear()
{
    for (CQV_Path* pPath : m_vPaths)
        delete pPath;
    m_vPaths.clear();
}

void CQV_PathList::Sort()
{
    std::sort(m_vPaths.begin(), m_vPaths.end(), [](const CQV_Path* pA, const CQV_Path* pB) {
        return QV_AsciiStrCaseCmp(pA->GetFilenameString().c_str(), pB->GetFilenameString().c_str()) < 0;
    });
}

void CQV_PathList::SortDescending()
{
    std::sort(m_vPaths.begin(), m_vPaths.end(), [](const CQV_Path* pA, const CQV_Path* pB) {
        return QV_AsciiStrCaseCmp(pA->GetFilenameString().c_str(), pB->GetFilenameString().c_str()) > 0;
    });
}

void CQV_PathList::DeleteAllFiles()
{
    for (CQV_Path* pPath : m_vPaths) {
        if (pPath->IsDirectory() && !pPath->IsShortcut())
            pPath->GetObject()->DeleteFolder(false);
        else
            pPath->DeleteFile();
    }
}

// ---------------------------------------------------------------------------
// Whole files and streams

char* QV_ReadWholeFile(const CQV_Path& path, size_t* pSize)
{
    if (pSize)
        *pSize = 0;
    FILE* pFile = fopen(path.GetPathText(), "rb");
    if (!pFile)
        return nullptr;
    // Only regular files have a size to read up to (not folders or pipes).
    struct stat st;
    if (fstat(fileno(pFile), &st) != 0 || !S_ISREG(st.st_mode) || fseeko(pFile, 0, SEEK_END) != 0) {
        fclose(pFile);
        return nullptr;
    }
    off_t nEnd = ftello(pFile);
    if (nEnd < 0 || fseeko(pFile, 0, SEEK_SET) != 0) {
        fclose(pFile);
        return nullptr;
    }
    const size_t nSize = static_cast<size_t>(nEnd);
    // One spare NUL after the data keeps text callers from reading past it.
    char* pData = new char[nSize + 1];
    size_t nRead = nSize ? fread(pData, 1, nSize, pFile) : 0;
    fclose(pFile);
    if (nRead != nSize) {
        delete[] pData;
        return nullptr;
    }
    pData[nSize] = 0;
    if (pSize)
        *pSize = nSize;
    return pData;
}

bool QV_WriteWholeFile(const CQV_Path& path, const void* pData, size_t nSize, bool bOverwrite)
{
    if ((!pData && nSize) || path.GetPathString().empty())
        return false;
    if (path.FileExists() && (path.FolderExists() || !bOverwrite))
        return false;
    std::error_code ec;
    return qv_fs::WriteFileAtomically(path.GetPathString(), pData ? pData : "", nSize, ec);
}

FILE* QV_FileOpen(const CQV_Path& path, const char* pMode)
{
    if (!pMode)
        return nullptr;
    return fopen(path.GetPathText(), pMode);
}

bool QV_OpenFileStream(std::fstream& stream, const CQV_Path& path, std::ios_base::openmode mode)
{
    stream.open(path.GetPathText(), mode);
    return stream.is_open();
}

int QV_OpenFileDescriptor(const CQV_Path& path, int nFlags, mode_t nMode)
{
    CQV_String text(path.GetPathText());
    char* pValid = text.DupValidUtf8();
    int fd = open(pValid, nFlags, nMode);
    delete[] pValid;
    return fd;
}

bool QV_DumpFileAsCArray(const CQV_Path& input, const CQV_Path& output, const char* pName)
{
    if (!pName)
        return false;
    size_t nSize = 0;
    char* pData = QV_ReadWholeFile(input, &nSize);
    if (!pData)
        return false;
    std::string text = std::string("unsigned long ") + pName + "_sz = " + std::to_string(nSize) + ";\n" +
                       "unsigned char " + pName + "[] = {\n";
    text.reserve(text.size() + nSize * 5 + 4);
    char hex[8];
    for (size_t i = 0; i < nSize; ++i) {
        std::snprintf(hex, sizeof hex, i + 1 < nSize ? "0x%02x," : "0x%02x", static_cast<unsigned char>(pData[i]));
        text += hex;
    }
    text += "\n};";
    delete[] pData;
    std::error_code ec;
    return qv_fs::WriteFileAtomically(output.GetPathString(), text.data(), text.size(), ec);
}

// ---------------------------------------------------------------------------
// Helpers on path texts

int QV_GetPathStyle(const std::string& path)
{
    if (path.find(':') != std::string::npos && path.find('/') == std::string::npos &&
        path.find("://") == std::string::npos)
        return kQV_PathStyleHFS;
    return kQV_PathStylePOSIX;
}

bool QV_AddTrailingSlash(std::string& path)
{
    if (path.empty())
        return false;
    while (!path.empty() && IsSeparator(path.back()))
        path.pop_back();
    path += '/';
    return true;
}

bool QV_RemoveTrailingSeparator(std::string& path)
{
    if (!path.empty() && (path.back() == '/' || path.back() == ':' || path.back() == '\\')) {
        path.pop_back();
        return true;
    }
    return false;
}

bool QV_RemoveOneTrailingSlash(std::string& path)
{
    if (!path.empty() && path.back() == '/') {
        path.pop_back();
        return true;
    }
    return false;
}

std::string QV_GetLastPathComponent(const std::string& path)
{
    if (path.empty())
        return std::string();
    return qv_fs::LastComponent(path);
}

std::string QV_GetParentPathText(const std::string& path, bool bTrailingSlash)
{
    std::string parent = qv_fs::DeleteLastComponent(path);
    if (bTrailingSlash && !parent.empty() && parent.back() != '/')
        parent += '/';
    return parent;
}

std::string QV_GetExtensionOfText(const std::string& path, bool bWithDot)
{
    std::string name = qv_fs::LastComponent(path);
    size_t nDot = qv_fs::ExtensionDot(name);
    if (nDot == std::string::npos)
        return std::string();
    return name.substr(bWithDot ? nDot : nDot + 1);
}

void QV_ReplaceExtensionOfText(std::string& path, const char* pExtensionWithDot)
{
    if (path.empty())
        return;
    const size_t nNameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    size_t nDot = qv_fs::ExtensionDot(path.substr(nNameStart));
    if (nDot != std::string::npos)
        path.erase(nNameStart + nDot);
    path += pExtensionWithDot ? pExtensionWithDot : "";
}

std::string QV_ToPosixSeparators(const std::string& path)
{
    std::string out = path;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\\' || c == ':'; }, '/');
    return out;
}

std::string QV_ToHfsSeparators(const std::string& path)
{
    std::string out = path;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\\' || c == '/'; }, ':');
    return out;
}

std::string QV_ToWindowsSeparators(const std::string& path)
{
    std::string out = path;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == ':' || c == '/'; }, '\\');
    return out;
}

bool QV_IsDotOrDotDot(const char* pName)
{
    return pName && (strcmp(pName, ".") == 0 || strcmp(pName, "..") == 0);
}
