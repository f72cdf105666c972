#pragma once
// The toolkit's file-system path (UTF-8, POSIX style) and list of paths, the
// whole-file readers and writers and the helpers on path texts. Every file
// operation goes through the path's CQVNS_Path object.

#include "toolkit/core/CQV_String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <vector>

class CQVNS_Path;
struct CQVNS_Path_Impl;
class CQV_GoogleDriveFileData;
class CQV_PathList;

// Path text styles: POSIX ("/"-separated) or HFS (":"-separated).
constexpr int kQV_PathStylePOSIX = 0;
constexpr int kQV_PathStyleHFS = 1;

class CQV_Path
{
public:
    CQV_Path(const char* pPath = "");
    CQV_Path(const std::string& path);
    CQV_Path(const CQV_Path& other);
    // From a platform string value (null gives an empty path).
    explicit CQV_Path(QV_StringRef path);
    ~CQV_Path();
    CQV_Path& operator=(const CQV_Path& other);

    // Setting the path.
    void SetPath(const char* pPath);
    void SetPath(const std::string& path);
    // A "file://" URL or plain path; a folder gets one trailing "/".
    void SetFromURL(const std::string& url);
    void SetFromCFString(QV_StringRef path);
    void SyncFromObject();
    void SetPathInFolder(const CQV_Path& folder, const char* pName);
    void SetPathInFolderString(const std::string& folder, const char* pName);
    void SetSiblingPath(const char* pName);
    void ReplaceExtension(const char* pExtensionWithDot);
    void AddTrailingSlash();
    void RemoveTrailingSeparator();
    bool MakeUniqueCopyName(const CQV_Path& source);

    // Queries.
    std::string GetPathString(int nStyle = kQV_PathStylePOSIX) const;
    const char* GetPathText() const { return m_strPath.c_str(); }
    bool GetPath(CQV_String* pOut) const;
    std::string GetDirectoryString(bool bTrailingSlash = false) const;
    bool GetDirectory(CQV_String* pOut) const;
    std::string GetFilenameString(bool bWithoutExtension = false) const;
    bool GetFilename(CQV_String* pOut, bool bWithoutExtension = false) const;
    std::string GetExtension(bool bWithDot = false) const;
    bool GetExtension(CQV_String* pOut) const;
    int GetPathStyle() const;
    bool GetParentFolder(CQV_Path* pParent) const;
    bool FileExists() const;
    bool FolderExists() const;
    bool IsDirectory() const;
    bool IsRelative() const;
    bool IsShortcut() const;
    bool ComparePaths(const CQV_Path& other) const;
    bool CompareNoCase(const CQV_Path& other) const;
    bool IsCloudItem() const;
    CQVNS_Path* GetObject() const;

    // File operations; true = success.
    bool CreateFolder();
    bool CanCreateFile(bool bOverwrite);
    bool PrepareOverwrite(bool bOverwrite);
    bool DeleteFile();
    bool DeleteFolder(bool bForce);
    bool DeleteFolderContents(bool bRecursive);
    bool MoveFileTo(const CQV_Path& target, bool bOverwrite);
    bool MoveFileToTrash();
    bool RenameFile(const char* pNewName);
    bool CopyFileTo(const CQV_Path& destination, const char* pNewName, bool bOverwrite,
                    CQV_Path* pNewPath = nullptr);
    bool GetChildPaths(CQV_PathList* pList) const;
    bool CreateShortcut(const CQV_Path& shortcutAt) const;
    bool ResolveShortcut(CQV_Path* pTarget) const;
    bool OpenDocument() const;

    // Relative paths as project files store them.
    // The text leading from the folder of `base` to `target`.
    static std::string GetRelativePath(const CQV_Path& base, const CQV_Path& target);
    // The absolute text of `relative` against `base` (a file or a folder).
    static std::string ResolveRelativePath(const CQV_Path& relative, const CQV_Path& base);

    // Cloud members: carried by copies, set by nothing today.
    void SetStorageKind(int nKind, const char* pLocalPath = nullptr);
    void SetStorageKind(int nKind, QV_StringRef localPath);
    void SetCloudText(const char* pText);
    void SetCloudText(QV_StringRef text);
    void SetCloudName(const char* pName);
    void SetCloudName(QV_StringRef name);
    const CQV_String* GetCloudName() const;
    CQV_GoogleDriveFileData* GetDriveData(bool bCreate = false);

private:
    CQVNS_Path_Impl* m_pImpl = nullptr;
    int32_t m_nStorageKind = 0;
    CQV_Path* m_pLocalPath = nullptr;
    CQV_String* m_pCloudText = nullptr;
    CQV_String* m_pCloudName = nullptr;
    CQV_GoogleDriveFileData* m_pDriveData = nullptr;
    std::string m_strPath;
};

// An owning, ordered list of paths.
class CQV_PathList
{
public:
    CQV_PathList() = default;
    CQV_PathList(const CQV_PathList&) = delete;
    CQV_PathList& operator=(const CQV_PathList&) = delete;
    ~CQV_PathList();

    void AddPath(const CQV_Path& path);
    bool AddUniquePath(const CQV_Path& path);
    CQV_Path* GetAt(long nIndex) const;
    long GetCount() const { return static_cast<long>(m_vPaths.size()); }
    bool RemovePath(CQV_Path* pPath);
    bool RemoveAt(long nIndex);
    void Clear();
    void Sort();
    void SortDescending();
    void DeleteAllFiles();

private:
    std::vector<CQV_Path*> m_vPaths;
};

// Whole files and streams. The read buffer is new[]ed; the caller delete[]s it.
char* QV_ReadWholeFile(const CQV_Path& path, size_t* pSize);
// Written through a temporary file and renamed into place, so a failed write
// never leaves a half-written file.
bool QV_WriteWholeFile(const CQV_Path& path, const void* pData, size_t nSize, bool bOverwrite);
FILE* QV_FileOpen(const CQV_Path& path, const char* pMode);
bool QV_OpenFileStream(std::fstream& stream, const CQV_Path& path, std::ios_base::openmode mode);
int QV_OpenFileDescriptor(const CQV_Path& path, int nFlags, mode_t nMode = 0666);
bool QV_DumpFileAsCArray(const CQV_Path& input, const CQV_Path& output, const char* pName);

// Helpers on path texts.
int QV_GetPathStyle(const std::string& path);
bool QV_AddTrailingSlash(std::string& path);
bool QV_RemoveTrailingSeparator(std::string& path);
bool QV_RemoveOneTrailingSlash(std::string& path);
std::string QV_GetLastPathComponent(const std::string& path);
std::string QV_GetParentPathText(const std::string& path, bool bTrailingSlash);
std::string QV_GetExtensionOfText(const std::string& path, bool bWithDot = false);
void QV_ReplaceExtensionOfText(std::string& path, const char* pExtensionWithDot);
std::string QV_ToPosixSeparators(const std::string& path);
std::string QV_ToHfsSeparators(const std::string& path);
std::string QV_ToWindowsSeparators(const std::string& path);
bool QV_IsDotOrDotDot(const char* pName);
