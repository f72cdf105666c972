#pragma once
// The places outside the document: the user's special folders, the
// application's resource folder, the language tables of the numbered texts and
// the resource files shipped with the application.
//
// Layout of the resource folder: strings/<lang>.strings ("key" = "value";
// tables, English is "en") and ui/<lang>/<Class>.ui (dialog layouts).

#include "toolkit/core/CQV_Path.h"

#include <cstdint>

constexpr uint32_t QV_FourCharCode(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// Folder types.
constexpr uint32_t kQV_FolderTemporary = QV_FourCharCode('t', 'e', 'm', 'p');
constexpr uint32_t kQV_FolderDesktop = QV_FourCharCode('d', 'e', 's', 'k');
constexpr uint32_t kQV_FolderDocuments = QV_FourCharCode('d', 'o', 'c', 's');
constexpr uint32_t kQV_FolderAppSupport = QV_FourCharCode('a', 's', 'u', 'p');

// Folder domain indexes.
constexpr int kQV_DomainSystem = 0;
constexpr int kQV_DomainLocal = 1;
constexpr int kQV_DomainUser = 2;
constexpr int kQV_DomainNetwork = 3;
constexpr int kQV_DomainClassic = 4;

// Where a language's resources live.
struct QV_RESOURCE_LOCATION
{
    int64_t m_nReserved = 0;
    unsigned char m_bReserved = 0;
    CQV_Path* m_pFolder = nullptr;

    QV_RESOURCE_LOCATION() = default;
    QV_RESOURCE_LOCATION(const QV_RESOURCE_LOCATION&) = delete;
    QV_RESOURCE_LOCATION& operator=(const QV_RESOURCE_LOCATION&) = delete;
    ~QV_RESOURCE_LOCATION();
};

// Bytes of one resource file (new[]ed, owned).
struct QV_RESOURCE_DATA
{
    unsigned char* m_pData = nullptr;
    size_t m_nSize = 0;

    QV_RESOURCE_DATA() = default;
    QV_RESOURCE_DATA(const QV_RESOURCE_DATA&) = delete;
    QV_RESOURCE_DATA& operator=(const QV_RESOURCE_DATA&) = delete;
    ~QV_RESOURCE_DATA();
};

// Special folders. The "FilePath" forms give the folder with one trailing "/"
// followed by the name. A lookup that fails leaves only the name and sets a
// non-zero status (QV_GetTempFolderStatus).
// The temporary folder is private to the user (mode 0700) and kept across a
// crash so that recovery data survives. Temporary file and sub-folder names are
// one plain name ("", ".", ".." and names with "/" fail).
bool QV_GetTempFilePath(CQV_Path* pPath, const char* pName, bool bInAppTempFolder);
bool QV_GetTempFolderPath(CQV_Path* pPath);
bool QV_CreateAppTempFolder(const char* pName);
bool QV_GetAppTempFolderPath(CQV_Path* pPath);
bool QV_DeleteAppTempFolder();
bool QV_GetDesktopFilePath(CQV_Path* pPath, const char* pName);
bool QV_GetDesktopFolderPath(CQV_Path* pPath);
bool QV_GetDocumentsFilePath(CQV_Path* pPath, const char* pName);
bool QV_GetDocumentsFolderPath(CQV_Path* pPath);
bool QV_GetAppSupportFilePath(CQV_Path* pPath, const char* pName, int nDomain);
bool QV_GetAppSupportFolderPath(CQV_Path* pPath, int nDomain);
// The desktop's shared data folder of the domain itself, where every program keeps
// its own folder (the user's XDG data home, else the first system data folder);
// created when missing. False when it cannot be made.
bool QV_GetAppSupportFolder(CQV_Path* pPath, int nDomain);
bool QV_GetSpecialFolderFilePath(CQV_Path* pPath, const char* pName, uint32_t nFolderType, int nDomain);
bool QV_GetSpecialFolderPath(CQV_Path* pPath, uint32_t nFolderType, int nDomain);
int QV_GetDomainCode(int nDomainIndex);
int32_t QV_GetTempFolderStatus();

// The application's resource folder (the installed share/mivora, else the
// source tree's resources/).
bool QV_GetBundlePath(CQV_Path* pPath);
bool QV_GetBundleFolderPath(CQV_Path* pPath);
bool QV_GetApplicationFolderPath(CQV_Path* pPath, const char* pName);
bool QV_GetBundleResourceURLPath(CQV_Path* pPath, const char* pName);
bool QV_GetBundleResourcePath(CQV_Path* pPath);

// Language tables and resource locations. The application loads the English
// table once at start-up; until then numbered texts resolve to nothing.
// A language folder is <resources>/ui/<lang>/; "<lang>.lproj" under the
// resource folder names the same language.
bool QV_LoadDefaultStringBundle();
bool QV_UnloadDefaultStringBundle();
bool QV_LoadLanguageBundle(const CQV_Path& languageFolder);
bool QV_UnloadLanguageBundle();
// The code of the loaded language ("fr"), null when none is loaded.
const char* QV_GetLanguageBundle();
QV_RESOURCE_LOCATION* QV_GetDefaultResourceLocation();
QV_RESOURCE_LOCATION* QV_GetResourceLocation();
// The dialog layout <name>.ui in the location's folder, else the English one.
bool QV_FindNibFile(const QV_RESOURCE_LOCATION* pLocation, const char* pName, CQV_Path* pPath);
long QV_LoadMainResourceFile();
// A picture of the resource store: the file rsrc/<type>/<id>.png of the
// resource folder. Answers its size in bytes and a handle to its bytes
// (QV_GetResourceData on the handle cast to QV_RESOURCE_DATA*), or 0 and a
// null handle. The handle goes back through QV_ReleaseResource.
long QV_GetResource(const char* pType, long nId, void** pHandle);
bool QV_ReleaseResource(void* pHandle);

// Resource files shipped in the resource folder, read whole.
bool QV_LoadResource(QV_RESOURCE_LOCATION* pLocation, const char* pType, const char* pName,
                     QV_RESOURCE_DATA* pData);
unsigned char* QV_GetResourceData(QV_RESOURCE_DATA* pData);
void QV_SetResourceData(QV_RESOURCE_DATA* pData, unsigned char* pBytes, size_t nSize);
bool QV_LockResource(QV_RESOURCE_DATA* pData);
bool QV_UnlockResource(QV_RESOURCE_DATA* pData);
bool QV_FreeResource(QV_RESOURCE_DATA* pData);
bool QV_CloseResourceLocation(QV_RESOURCE_LOCATION* pLocation);

// A loader of files from the resource folder (the pictures of the start screen
// and of the cutter frames).
struct QV_RESOURCE_FILE
{
    int64_t m_nReserved1 = 0;
    int64_t m_nReserved2 = 0;
    CQV_Path* m_pPath = nullptr;

    QV_RESOURCE_FILE() = default;
    QV_RESOURCE_FILE(const QV_RESOURCE_FILE&) = delete;
    QV_RESOURCE_FILE& operator=(const QV_RESOURCE_FILE&) = delete;
    ~QV_RESOURCE_FILE();
};

// Reads the resource folder's file pName whole into pData (its old bytes freed);
// false leaves pData as it was. The type names the kind of file and is not used.
bool QV_LoadResourceFile(QV_RESOURCE_FILE* pLoader, const char* pType, const char* pName, QV_RESOURCE_DATA* pData);
