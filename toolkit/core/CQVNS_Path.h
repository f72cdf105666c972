#pragma once
// The file-system object behind every CQV_Path: all file operations of the
// toolkit go through it, and it keeps the last error the file system gave.

#include <string>
#include <system_error>
#include <vector>

class CQV_String;

class CQVNS_Path
{
public:
    CQVNS_Path();

    void GetPathString(CQV_String* pOut) const;
    // Takes a "file://" URL (percent escapes decoded) or a plain path.
    void SetPathWithNSURL(const std::string& url);
    // A text that is not valid UTF-8 leaves no path (every test then answers false).
    void SetPathWithCString(const char* pUtf8);
    void SetPathWithNSString(const std::string& path);
    std::string GetFullPathString() const;
    std::string GetDirectoryString(bool bTrailingSlash) const;
    std::string GetFilenameString(bool bWithoutExtension) const;
    std::string GetExtensionString(bool bWithDot) const;

    bool FileExists() const;
    bool FolderExists() const;
    bool IsRelative() const;
    bool IsDirectory() const;
    bool IsDirectoryEmpty();

    bool CreateFolder();
    bool CreateFile(bool bOverwrite);
    bool DeleteFile(bool bUnused);
    bool DeleteFolder(bool bForce);
    bool MoveFileTo(CQVNS_Path* pTarget, bool bOverwrite);
    bool MoveFileToTrash();
    bool RenameFile(const std::string& newName);
    bool CopyFileTo(CQVNS_Path* pDestination, const char* pNewName, bool bOverwrite, CQVNS_Path* pNewPath);
    std::vector<std::string> GetChildPaths();

    // Shortcuts are symbolic links.
    bool CreateShortcut(CQVNS_Path* pShortcutAt);
    bool IsShortcut() const;
    bool ResolveShortcut(CQVNS_Path* pTarget);

    std::string GetTempPathString() const;
    std::string GetResourcePathString() const;
    std::string GetDocumentsPathString() const;

private:
    std::string m_NSPathString;
    bool m_bHasPath = true;
    std::error_code m_NSError;
};

// What a CQV_Path owns: its file-system object.
struct CQVNS_Path_Impl
{
    CQVNS_Path m_Object;
};
